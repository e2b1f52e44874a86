// qh_skeletons: expands assets/skeletons/recipes.json into the game's skeleton files.
//   qh_skeletons --recipes FILE --manifest FILE --out DIR   write DIR/<name>.json for every skeleton and
//                                                           DIR/index.json listing them
//   qh_skeletons --check --recipes FILE --manifest FILE     validate only
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "tools/common/JsonInput.h"
#include "tools/common/ToolArgs.h"
#include "tools/skeletons/Motion.h"
#include "tools/skeletons/Recipes.h"

using namespace tools::skeletons;
namespace fs = std::filesystem;

namespace {

// Written through a temporary file, so a failed run never leaves half a file behind.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out) throw RecipeError("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

} // namespace

int main(int argc, char** argv) {
    tools::ToolArgs args;
    const bool parsed = args.Parse(argc, argv, {"--check"}, {"--recipes", "--manifest", "--out"});
    const std::string& recipesPath = args.Value("--recipes");
    const std::string& manifestPath = args.Value("--manifest");
    const std::string& outDir = args.Value("--out");
    const bool check = args.Has("--check");
    if (!parsed || recipesPath.empty() || manifestPath.empty() || (!check && outDir.empty())) {
        eng::Log::Error("usage: qh_skeletons [--check] --recipes FILE --manifest FILE [--out DIR]");
        return 2;
    }
    try {
        auto documents = ExpandRecipes(tools::ReadJsonFile(recipesPath),
                                       ManifestSpriteNames(tools::ReadJsonFile(manifestPath)));
        if (check) {
            eng::Log::InfoF("[qh_skeletons] recipes OK: {} skeletons", documents.size());
            return 0;
        }
        fs::create_directories(outDir);
        nlohmann::ordered_json index = nlohmann::ordered_json::array();
        for (const SkeletonDocument& d : documents) {
            WriteFile(fs::path(outDir) / (d.name + ".json"), d.json.dump());
            index.push_back(d.name + ".json");
        }
        WriteFile(fs::path(outDir) / "index.json", index.dump(1));
        eng::Log::InfoF("[qh_skeletons] {} skeletons written to {}", documents.size(), outDir);
        return 0;
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[qh_skeletons] {}", e.what());
        return 1;
    }
}
