/*
 * Turns the JSON files directly inside the scenes folder into scene builders, then builds a
 * scene's roots when its builder runs. Registration looks at file names alone; the content is read
 * and parsed again at each build, so a malformed file shows up as a logged error then.
 */
#include "engine/assets/Scenes.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/Prefabs.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"

namespace fs = std::filesystem;

namespace eng {

int Scenes::RegisterJsonScenes() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(AssetRoots::ShippedPath("scenes"), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the registration order the same between
    // runs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string name = file.stem().string();
        // The builder outlives this loop, so it captures the path and name by value.
        SceneManager::Register(name, [path = file.string(), name](Scene&) { BuildFromFile(path, name); });
    }
    return int(files.size());
}

void Scenes::BuildFromFile(const std::string& path, std::string_view sceneName) {
    auto text = AssetRoots::ReadText(path);
    if (!text) {
        Log::ErrorF("[Scenes] scene '{}': {}", sceneName, text.ErrorText());
        return;
    }
    auto json = ParseJson(text.Value());
    if (!json) {
        Log::ErrorF("[Scenes] scene '{}' is not valid JSON at byte {}: {}", sceneName, json.Err().position,
                    json.Err().message);
        return;
    }
    // Checked before anything is instantiated, so a rejected file adds no objects to the scene.
    if (!json.Value().is_array()) {
        Log::ErrorF("[Scenes] scene '{}' is not a list of root entries", sceneName);
        return;
    }
    for (const auto& entry : json.Value())
        Prefabs::InstantiateEntry(entry, nullptr, sceneName);
}

} // namespace eng
