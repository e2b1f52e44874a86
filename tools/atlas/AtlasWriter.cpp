/*
 * Turns a label's painted sprites into finished atlas pages on disk. WriteLabel packs the sprite
 * sizes first, then for each page blits the sprites placed there into one RGBA buffer, collects
 * their table entries, and saves the PNG before the JSON. The table file names it hands back are
 * what WriteIndex takes, so the index is written after the labels. Failures return false with a
 * message in error.
 */
#include "tools/atlas/AtlasWriter.h"

#include "tools/atlas/ShelfPacker.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <SDL.h>
#include <SDL_image.h>

namespace tools::atlas {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Page 0 keeps the bare label, so "ui" gives "ui", "ui_1", "ui_2". Writing and stale-page removal
// both build names here and must keep agreeing.
std::string PageName(const std::string& label, int page) {
    return page == 0 ? label : fmt::format("{}_{}", label, page);
}

// Copies the sprite into the page and repeats its outermost pixels into the padding around it, so
// filtering at the sprite's edge never reads a neighbour.
void Blit(std::vector<uint8_t>& page, int pageW, int pageH, const PaintedSprite& s, int x, int y,
          int extrude) {
    int w = s.def->width, h = s.def->height;
    for (int sy = -extrude; sy < h + extrude; ++sy) {
        int py = y + sy;
        if (py < 0 || py >= pageH) continue;
        // Clamping is what repeats the edge: with h = 4 and extrude = 1, sy = -1 reads row 0 and
        // sy = 4 reads row 3.
        int srcY = std::clamp(sy, 0, h - 1);
        for (int sx = -extrude; sx < w + extrude; ++sx) {
            int px = x + sx;
            if (px < 0 || px >= pageW) continue;
            int srcX = std::clamp(sx, 0, w - 1);
            const uint8_t* src = &s.rgba[(size_t(srcY) * size_t(w) + size_t(srcX)) * 4];
            std::copy(src, src + 4, &page[(size_t(py) * size_t(pageW) + size_t(px)) * 4]);
        }
    }
}

// Whole pixels-per-unit values are written as integers ("ppu": 100).
json PpuValue(float ppu) {
    // 100.0 survives the round trip through int and is stored as 100; 62.5 would become 62, so it
    // stays a float.
    if (ppu == float(int(ppu))) return int(ppu);
    return ppu;
}

bool SavePng(const std::string& path, std::vector<uint8_t>& rgba, int w, int h, std::string& error) {
    // The surface borrows rgba's memory instead of copying it, so the vector must outlive the
    // surface, and freeing the surface leaves the pixels alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = fmt::format("cannot create a {}x{} surface: {}", w, h, SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = fmt::format("cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool SaveJson(const std::string& path, const json& j, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    // If the file could not be opened, this write does nothing and the stream stays failed, so the
    // one check below covers opening too.
    out << j.dump(1) << '\n';
    if (!out) error = "cannot write " + path;
    return bool(out);
}

} // namespace

bool AtlasWriter::WriteLabel(const std::string& label, const std::vector<PaintedSprite>& sprites,
                             std::vector<std::string>& pageTables, std::string& error) const {
    std::vector<PackItem> items;
    for (const PaintedSprite& s : sprites)
        items.push_back({s.def->width, s.def->height});
    std::vector<Placement> placements;
    std::vector<PageSize> pages;
    // Packing comes before any file is touched, so an oversized sprite leaves the earlier output
    // as it was. placements runs parallel to sprites: index i means the same sprite in both.
    if (!ShelfPacker(_maxPageSize, _padding).Pack(items, placements, pages)) {
        error = fmt::format("label '{}': a sprite is larger than a {} px page", label, _maxPageSize);
        return false;
    }
    std::error_code ec;
    fs::create_directories(_outDir, ec);
    // At most half the padding goes to each sprite, so the borders of two neighbours fit in one
    // gap: padding 0 or 1 gives 0, and 2 or more gives 1.
    int extrude = std::min(1, _padding / 2);
    for (int p = 0; p < int(pages.size()); ++p) {
        const PageSize& size = pages[size_t(p)];
        std::vector<uint8_t> rgba(size_t(size.width) * size_t(size.height) * 4, 0);
        std::string name = PageName(label, p);
        json table = {{"image", name + ".png"}, {"sprites", json::array()}};
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (placements[i].page != p) continue;
            const SpriteDef& d = *sprites[i].def;
            Blit(rgba, size.width, size.height, sprites[i], placements[i].x, placements[i].y, extrude);
            table["sprites"].push_back({{"name", d.name},
                                        {"x", placements[i].x},
                                        {"y", placements[i].y},
                                        {"w", d.width},
                                        {"h", d.height},
                                        {"pivot", {d.pivot.x, d.pivot.y}},
                                        {"border", d.border},
                                        {"ppu", PpuValue(d.ppu)}});
        }
        std::string base = (fs::path(_outDir) / name).string();
        if (!SavePng(base + ".png", rgba, size.width, size.height, error)) return false;
        if (!SaveJson(base + ".json", table, error)) return false;
        // Names are appended only once both files are saved, and the caller's vector is not
        // cleared first. After a failure it may still hold the earlier pages.
        pageTables.push_back(name + ".json");
    }
    // Pages left over from an earlier, larger build would otherwise linger beside the new ones.
    for (int p = int(pages.size());; ++p) {
        fs::path stale = fs::path(_outDir) / PageName(label, p);
        bool any = fs::remove(stale.string() + ".png", ec);
        // The removal stands left of the || so that it still runs when the PNG was already
        // deleted.
        any = fs::remove(stale.string() + ".json", ec) || any;
        // Numbering is contiguous, so the first page with neither file ends the search: going from
        // four pages to two removes _2 and _3, then stops at _4.
        if (!any) break;
    }
    return true;
}

// A label that occurs twice keeps only its last list of tables, since assignment replaces the
// entry.
bool AtlasWriter::WriteIndex(const std::vector<std::pair<std::string, std::vector<std::string>>>& labels,
                             std::string& error) const {
    json index = json::object();
    for (const auto& [label, tables] : labels)
        index[label] = tables;
    return SaveJson((fs::path(_outDir) / "index.json").string(), index, error);
}

} // namespace tools::atlas
