// qh_skeletons: expands assets/skeletons/recipes.json into the game's skeleton files.
//   qh_skeletons --recipes FILE --manifest FILE --out DIR   write DIR/<name>.json for every skeleton and
//                                                           DIR/index.json listing them
//   qh_skeletons --check --recipes FILE --manifest FILE     validate only
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "tools/skeletons/Motion.h"
#include "tools/skeletons/Recipes.h"

using namespace tools::skeletons;
namespace fs = std::filesystem;

namespace {

struct Options {
    std::string recipes, manifest, out;
    bool check = false;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check")
            o.check = true;
        else if (a == "--recipes" && i + 1 < argc)
            o.recipes = argv[++i];
        else if (a == "--manifest" && i + 1 < argc)
            o.manifest = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            o.out = argv[++i];
        else
            return false;
    }
    return !o.recipes.empty() && !o.manifest.empty() && (o.check || !o.out.empty());
}

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw RecipeError("cannot read " + path);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw RecipeError(path + ": " + e.what());
    }
}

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
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        eng::Log::Error("usage: qh_skeletons [--check] --recipes FILE --manifest FILE [--out DIR]");
        return 2;
    }
    try {
        auto documents = ExpandRecipes(ReadJson(opt.recipes), ManifestSpriteNames(ReadJson(opt.manifest)));
        if (opt.check) {
            eng::Log::InfoF("[qh_skeletons] recipes OK: {} skeletons", documents.size());
            return 0;
        }
        fs::create_directories(opt.out);
        nlohmann::ordered_json index = nlohmann::ordered_json::array();
        for (const SkeletonDocument& d : documents) {
            WriteFile(fs::path(opt.out) / (d.name + ".json"), d.json.dump());
            index.push_back(d.name + ".json");
        }
        WriteFile(fs::path(opt.out) / "index.json", index.dump(1));
        eng::Log::InfoF("[qh_skeletons] {} skeletons written to {}", documents.size(), opt.out);
        return 0;
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[qh_skeletons] {}", e.what());
        return 1;
    }
}
