// qh_atlas: paints the sprites of assets/sprites/manifest.json and packs them into one atlas per label.
//   qh_atlas --manifest FILE --out DIR     write DIR/<label>.png + <label>.json (and <label>_1... when a
//                                          label needs more pages) and DIR/index.json
//   qh_atlas --check --manifest FILE       validate only: names unique, fonts present, every emoji in the
//   font
#include "engine/base/Log.h"
#include "tools/atlas/AtlasWriter.h"
#include "tools/atlas/FontLibrary.h"
#include "tools/atlas/Manifest.h"
#include "tools/atlas/SpritePainter.h"
#include "tools/common/ParallelJobs.h"
#include "tools/common/ToolArgs.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace tools::atlas;

namespace {

// Every glyph the manifest draws must exist; a missing one fails with the sprite's name.
int CheckGlyphs(const Manifest& m, FontLibrary& fonts) {
    // Counts every missing glyph instead of stopping at the first, so one run reports them all.
    // The two tests match the ones on which PaintEmoji and PaintText would fail later.
    int errors = 0;
    for (const SpriteDef& s : m.sprites) {
        for (const Layer& l : s.layers) {
            if (l.kind == Layer::Kind::Emoji && !fonts.HasEmoji(l.emoji)) {
                eng::Log::ErrorF("[qh_atlas] sprite '{}': the emoji font has no glyph U+{:04X}", s.name,
                                 uint32_t(l.emoji));
                ++errors;
            }
            if (l.kind == Layer::Kind::Text && fonts.PickFont(l.text, l.fonts).empty()) {
                eng::Log::ErrorF("[qh_atlas] sprite '{}': no listed font has every character of '{}'", s.name,
                                 l.text);
                ++errors;
            }
        }
    }
    return errors;
}

bool PaintAll(const Manifest& m, FontLibrary& fonts, std::vector<PaintedSprite>& painted) {
    // Sized before the jobs start: each job writes only its own element, so the results need no
    // lock and end up in manifest order whichever job finishes first. The painter and its fonts
    // are shared, so whatever Paint calls on them has to stand concurrent use.
    painted.assign(m.sprites.size(), {});
    SpritePainter painter(fonts, m.supersample);
    // Largest first, so a big picture does not start last and hold up the whole run.
    std::vector<size_t> order(m.sprites.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Compares areas: a 64 by 64 sprite (4096) starts before a 100 by 20 one (2000).
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return m.sprites[a].width * m.sprites[a].height > m.sprites[b].width * m.sprites[b].height;
    });
    return tools::RunParallel(
        order,
        [&](size_t i) {
            Image image;
            std::string error;
            if (!painter.Paint(m.sprites[i], image, error)) {
                eng::Log::ErrorF("[qh_atlas] {}", error);
                return false;
            }
            // Keeps a pointer into m.sprites, so the manifest must outlive painted and its sprite
            // list must not be changed meanwhile.
            painted[i] = {&m.sprites[i], image.ToRgba8()};
            return true;
        },
        true);
}

} // namespace

// Runs the stages in order and stops at the first that fails: load the manifest, open the fonts,
// check the glyphs, paint, write the labels, write the index. Bad arguments return 2 and later
// failures 1. The index comes last because it needs what the label writers filled in.
int main(int argc, char** argv) {
    tools::ToolArgs args;
    const bool parsed = args.Parse(argc, argv, {"--check"}, {"--manifest", "--out"});
    const std::string& manifestPath = args.Value("--manifest");
    const std::string& outDir = args.Value("--out");
    const bool check = args.Has("--check");
    // An output directory is required only for a real run; --check returns before anything is
    // painted or written.
    if (!parsed || manifestPath.empty() || (!check && outDir.empty())) {
        eng::Log::Error("usage: qh_atlas --manifest FILE --out DIR | qh_atlas --check --manifest FILE");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    Manifest manifest;
    std::string error;
    if (!Manifest::Load(manifestPath, manifest, error)) {
        eng::Log::ErrorF("[qh_atlas] {}", error);
        return 1;
    }
    FontLibrary fonts;
    if (!fonts.Open(manifest.emojiFont, manifest.textFonts)) return 1;
    if (int errors = CheckGlyphs(manifest, fonts); errors > 0) {
        eng::Log::ErrorF("[qh_atlas] {} missing glyph(s) in {}", errors, manifestPath);
        return 1;
    }
    if (check) {
        eng::Log::InfoF("[qh_atlas] manifest OK: {} sprites in {} labels", manifest.sprites.size(),
                        manifest.labels.size());
        return 0;
    }

    std::vector<PaintedSprite> painted;
    if (!PaintAll(manifest, fonts, painted)) return 1;

    // Labels are packed and compressed side by side.
    AtlasWriter writer(outDir, manifest.maxPageSize, manifest.padding);
    size_t labels = manifest.labels.size();
    std::vector<std::pair<std::string, std::vector<std::string>>> index(labels);
    std::vector<std::string> errors(labels);
    std::vector<std::vector<PaintedSprite>> byLabel(labels);
    for (PaintedSprite& p : painted) {
        // The position in manifest.labels doubles as the index into byLabel, index and errors.
        // This relies on the list holding every sprite's label, because a missing one would give
        // an index past the end.
        size_t l = size_t(std::find(manifest.labels.begin(), manifest.labels.end(), p.def->label) -
                          manifest.labels.begin());
        byLabel[l].push_back(std::move(p));
    }
    std::vector<std::thread> writers;
    for (size_t l = 0; l < labels; ++l) {
        index[l].first = manifest.labels[l];
        // Each thread gets its own copy of l, as the loop variable moves on. It touches only slot
        // l of vectors that were sized beforehand, so the threads need no lock between them.
        writers.emplace_back(
            [&, l] { writer.WriteLabel(index[l].first, byLabel[l], index[l].second, errors[l]); });
    }
    for (std::thread& t : writers)
        t.join();
    // Read only after all joins. A non-empty string marks a failed label, and the first in label
    // order is the one reported.
    for (const std::string& e : errors) {
        if (!e.empty()) {
            eng::Log::ErrorF("[qh_atlas] {}", e);
            return 1;
        }
    }
    if (!writer.WriteIndex(index, error)) {
        eng::Log::ErrorF("[qh_atlas] {}", error);
        return 1;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    eng::Log::InfoF("[qh_atlas] {} sprites, {} labels written to {} in {} ms", manifest.sprites.size(),
                    manifest.labels.size(), outDir, ms.count());
    return 0;
}
