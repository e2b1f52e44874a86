/*
 * Finds prefab templates by key and runs PrefabBuilder on them. GetTemplate tries the loaded
 * assets, then a cache of parsed files, then the disk, and the builder fetches nested prefabs
 * through it too. Each build gets a fresh builder, so the cache is the only state kept here
 * between calls. It has no lock, so calls must not overlap on several threads.
 */
#include "engine/assets/Prefabs.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PrefabBuilder.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// std::less<> allows lookups by string_view without building a string first.
std::map<std::string, std::shared_ptr<const PrefabAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const PrefabAsset>, std::less<>> cache;
    return cache;
}

bool IsSafeKey(std::string_view key) {
    if (key.empty() || key.front() == '/') return false;
    // Whole path parts are compared, so "ui/Button" and "a..b" pass while "ui/../Button" fails.
    for (const auto& part : fs::path(key))
        if (part == "..") return false;
    return true;
}

} // namespace

std::shared_ptr<const PrefabAsset> Prefabs::GetTemplate(std::string_view key) {
    if (auto loaded = Assets::Get<const PrefabAsset>(AssetKind::Prefab, key)) return loaded;
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    // The key must pass this check before it is joined into a file path below.
    if (!IsSafeKey(key)) return nullptr;
    auto location = Assets::FindLocation(AssetKind::Prefab, key);
    std::string path =
        location ? location->path : AssetRoots::ShippedPath("prefabs/" + std::string(key) + ".json");
    std::error_code ec;
    // A missing file returns null without logging here; the callers report it with their own
    // context. Failures are not cached, so the next request tries again.
    if (!fs::is_regular_file(path, ec)) return nullptr;
    auto text = AssetRoots::ReadText(path);
    if (!text) {
        Log::ErrorF("[Prefabs] prefab '{}': {}", key, text.ErrorText());
        return nullptr;
    }
    auto json = ParseJson(text.Value());
    if (!json || !json.Value().is_object()) {
        if (!json)
            Log::ErrorF("[Prefabs] prefab '{}' ('{}') is not valid JSON at byte {}: {}", key, path,
                        json.Err().position, json.Err().message);
        else
            Log::ErrorF("[Prefabs] prefab '{}' ('{}') is not a JSON object", key, path);
        return nullptr;
    }
    auto asset = std::make_shared<const PrefabAsset>(PrefabAsset{std::string(key), std::move(json).Value()});
    Cache().emplace(std::string(key), asset);
    return asset;
}

GameObject* Prefabs::Instantiate(std::string_view key, GameObject* parent) {
    PrefabBuilder builder;
    return builder.Instantiate(key, parent);
}

GameObject* Prefabs::InstantiateEntry(const Json& entry, GameObject* parent, std::string_view source) {
    PrefabBuilder builder;
    return builder.InstantiateEntry(entry, parent, source);
}

PrefabReport Prefabs::Validate(std::string_view key) {
    PrefabReport report{std::string(key), {}};
    // Building needs an engine to own the objects; a validator run on its own brings a short-lived one.
    std::unique_ptr<Engine> own;
    // The engine is declared before the builder and lives until the function returns, after the
    // holder is destroyed.
    if (!Engine::Current()) own = std::make_unique<Engine>();
    GameObject* holder = GameObject::CreateIn(SceneManager::PersistentScene(), "PrefabValidation");
    holder->SetHidden(true);
    // Must be set before the build, which ends by activating the prefab's own root.
    holder->SetActive(false);
    PrefabBuilder builder(&report.problems);
    builder.Instantiate(key, holder);
    GameObject::DestroyImmediate(holder);
    return report;
}

std::vector<std::string> Prefabs::ShippedKeys() {
    std::vector<std::string> keys;
    std::error_code ec;
    // Lists the top folder only. If it cannot be opened, the error code form gives an empty range
    // and so no keys.
    for (const auto& entry : fs::directory_iterator(AssetRoots::ShippedPath("prefabs"), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            keys.push_back(entry.path().stem().string());
    std::sort(keys.begin(), keys.end());
    return keys;
}

void Prefabs::ClearCache() {
    // Templates already handed out stay alive through their shared pointers.
    Cache().clear();
}

} // namespace eng
