// qh_sounds: renders every clip of assets/audio/recipes.json to a 16-bit mono WAV.
//   qh_sounds --recipes FILE --out DIR    write DIR/<key>.wav for each clip and DIR/index.json (the clip
//   keys)
#include "engine/base/Log.h"
#include "tools/common/ParallelJobs.h"
#include "tools/common/ToolArgs.h"
#include "tools/sounds/Mixer.h"
#include "tools/sounds/Recipe.h"
#include "tools/sounds/WavWriter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

using namespace tools::sounds;

int main(int argc, char** argv) {
    tools::ToolArgs args;
    const bool parsed = args.Parse(argc, argv, {}, {"--recipes", "--out"});
    const std::string& recipes = args.Value("--recipes");
    const std::string& outDir = args.Value("--out");
    if (!parsed || recipes.empty() || outDir.empty()) {
        eng::Log::Error("usage: qh_sounds --recipes FILE --out DIR");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    RecipeBook book;
    std::string error;
    if (!RecipeBook::Load(recipes, book, error)) {
        eng::Log::ErrorF("[qh_sounds] {}", error);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    // The music loops are the long ones; they go first so they do not finish last.
    std::vector<size_t> order(book.clips.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return book.clips[a].loop && !book.clips[b].loop; });
    // A clip that cannot be written does not stop the others; the run fails at the end.
    const bool written = tools::RunParallel(
        order,
        [&](size_t i) {
            const Clip& clip = book.clips[i];
            std::vector<float> samples = Mixer::Render(clip, book.sampleRate);
            std::string why;
            std::string path = (std::filesystem::path(outDir) / (clip.key + ".wav")).string();
            if (WavWriter::Write(path, samples, book.sampleRate, why)) return true;
            eng::Log::ErrorF("[qh_sounds] {}", why);
            return false;
        },
        false);
    if (!written) return 1;

    nlohmann::json index = {{"sampleRate", book.sampleRate}, {"clips", nlohmann::json::array()}};
    for (const Clip& c : book.clips)
        index["clips"].push_back(c.key);
    std::ofstream out(std::filesystem::path(outDir) / "index.json", std::ios::trunc);
    out << index.dump(1) << '\n';
    if (!out) {
        eng::Log::ErrorF("[qh_sounds] cannot write the index in {}", outDir);
        return 1;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    eng::Log::InfoF("[qh_sounds] {} clips written to {} in {} ms", book.clips.size(), outDir, ms.count());
    return 0;
}
