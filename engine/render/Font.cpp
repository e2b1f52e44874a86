/*
 * Finds font files by name, opens them through SDL_ttf and turns code points into metrics and
 * cropped ARGB bitmaps. Open gives each file a face index and keeps a probe font for coverage
 * checks; Sized opens further sizes on demand, and Metrics, Glyph and RenderGlyph go through it.
 * Fonts, glyph metrics and fallback choices are remembered for the library's lifetime, so
 * fallbacks have to be set before the first Resolve. A face with a bitmap strike is opened at that
 * one size, and its numbers and pixels are scaled to the size asked for.
 */
#include "engine/render/Font.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <SDL_ttf.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Atomic, so libraries constructed on different threads still get different ids.
std::atomic<uint32_t> g_nextLibraryId{1};

// Where Debian's font packages put the files we use, searched before a walk of the font trees.
const char* const KNOWN_DIRS[] = {
    "/usr/share/fonts/truetype/nanum",
    "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/truetype/noto",
};

std::vector<std::string> FontTrees() {
    std::vector<std::string> trees = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        trees.push_back(std::string(home) + "/.local/share/fonts");
        trees.push_back(std::string(home) + "/.fonts");
    }
    return trees;
}

const char* PackageFor(const std::string& fileName) {
    // rfind with position 0 can only match at the start, which makes it a prefix test.
    if (fileName.rfind("Nanum", 0) == 0) return "fonts-nanum";
    if (fileName.rfind("NotoSansCJK", 0) == 0 || fileName.rfind("NotoSerifCJK", 0) == 0)
        return "fonts-noto-cjk";
    if (fileName.rfind("NotoColorEmoji", 0) == 0) return "fonts-noto-color-emoji";
    return nullptr;
}

// Steps rows by the pitch in bytes, because a row may be padded beyond its width. The surface must
// have 32-bit pixels and x, y must lie inside it.
uint32_t& PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

SurfacePtr NewArgb(int w, int h) {
    return SurfacePtr(
        SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888));
}

// Box-filtered resize with premultiplied alpha, so edges of colour bitmaps keep their colour.
SurfacePtr Resample(SDL_Surface* src, int w, int h) {
    SurfacePtr dst = NewArgb(w, h);
    if (!dst) return dst;
    for (int y = 0; y < h; ++y) {
        // Each target row averages the source rows from sy0 up to but not including sy1. Shrinking
        // 100 rows to 40, row 1 covers 2 to 4. When enlarging, both divisions can give the same
        // row, and the max keeps at least one in the box.
        int sy0 = y * src->h / h, sy1 = std::max(sy0 + 1, (y + 1) * src->h / h);
        for (int x = 0; x < w; ++x) {
            int sx0 = x * src->w / w, sx1 = std::max(sx0 + 1, (x + 1) * src->w / w);
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    uint32_t p = PixelAt(src, sx, sy);
                    uint32_t pa = p >> 24;
                    a += pa;
                    // Colours are weighted by alpha, so transparent pixels add nothing to them.
                    r += ((p >> 16) & 255) * pa;
                    g += ((p >> 8) & 255) * pa;
                    b += (p & 255) * pa;
                    ++n;
                }
            uint32_t out = 0;
            // Alpha is averaged over all pixels of the box, colour only over the alpha sum. One
            // opaque red pixel beside one transparent pixel gives alpha 127 with red still 255. A
            // fully transparent box stays 0, which also avoids dividing by zero.
            if (a > 0)
                out = uint32_t(a / n) << 24 | uint32_t(r / a) << 16 | uint32_t(g / a) << 8 | uint32_t(b / a);
            PixelAt(dst.get(), x, y) = out;
        }
    }
    return dst;
}

} // namespace

FontLibrary::FontLibrary() : _id(g_nextLibraryId++) {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) Log::ErrorF("Font library: TTF_Init failed: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // The probe fonts are in this map too, so each font is closed exactly once. Closing has to
    // come before TTF_Quit shuts SDL_ttf down.
    for (auto& [key, font] : _sized)
        TTF_CloseFont(font);
    _sized.clear();
    if (_ttfReady) TTF_Quit();
}

const char* FontLibrary::PackageOf(const std::string& fileName) {
    return PackageFor(fileName);
}

void FontLibrary::AddSearchDirectory(const std::string& dir) {
    _searchDirs.push_back(dir);
}

// Tries the added directories first, then the known ones, and only then walks whole font trees,
// which is far slower. The error_code overloads turn a missing directory into "not found" instead
// of an exception.
std::string FontLibrary::FindFile(const std::string& fileName) const {
    std::error_code ec;
    std::vector<std::string> dirs = _searchDirs;
    dirs.insert(dirs.end(), std::begin(KNOWN_DIRS), std::end(KNOWN_DIRS));
    for (const std::string& dir : dirs) {
        fs::path p = fs::path(dir) / fileName;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    for (const std::string& tree : FontTrees()) {
        if (!fs::is_directory(tree, ec)) continue;
        // An error ends the walk of this tree only; the loop then goes on with the next tree.
        for (fs::recursive_directory_iterator it(tree, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return {};
}

FontFace FontLibrary::Open(const std::string& fileName, int collectionIndex, int bitmapStrike) {
    // Faces are matched by file name alone, so a second call with another collection index or
    // strike still returns the first face.
    if (FontFace existing = Find(fileName); existing != NO_FONT) return existing;
    if (!_ttfReady) {
        Log::ErrorF("Font '{}' not opened: the font library failed to start", fileName);
        return NO_FONT;
    }
    std::string path = FindFile(fileName);
    if (path.empty()) {
        const char* package = PackageFor(fileName);
        if (package)
            Log::ErrorF("Font '{}' not found in the system font folders (install the Debian package {})",
                        fileName, package);
        else
            Log::ErrorF("Font '{}' not found in the system font folders", fileName);
        return NO_FONT;
    }
    // A bitmap font is opened at its strike size, an outline font at an arbitrary working size of
    // 32.
    int probeSize = bitmapStrike > 0 ? bitmapStrike : 32;
    TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), probeSize, collectionIndex);
    if (!probe) {
        Log::ErrorF("Font '{}' at {} could not be opened: {}", fileName, path, TTF_GetError());
        return NO_FONT;
    }
    FontFace face = FontFace(_faces.size());
    _faces.push_back({fileName, path, collectionIndex, bitmapStrike, NO_FONT, probe});
    // Registering the probe under its own size lets Sized reuse it and hands its closing to the
    // destructor. Face 2 at size 32 gets the key 2 * 65536 + 32 = 131104.
    _sized[(uint64_t(face) << 16) | uint64_t(probeSize)] = probe;
    return face;
}

bool FontLibrary::OpenDefaults() {
    FontFace regular = Open(NANUM_REGULAR);
    FontFace bold = Open(NANUM_BOLD);
    FontFace cjk = Open(CJK);
    FontFace emoji = Open(EMOJI, 0, EMOJI_STRIKE);
    if (regular != NO_FONT && bold != NO_FONT) SetBoldVariant(regular, bold);
    std::vector<FontFace> fallbacks;
    // The order matters: Resolve takes the first fallback that has the glyph, so CJK is asked
    // before emoji.
    if (cjk != NO_FONT) fallbacks.push_back(cjk);
    if (emoji != NO_FONT) fallbacks.push_back(emoji);
    SetFallbacks(std::move(fallbacks));
    return regular != NO_FONT;
}

FontFace FontLibrary::Find(const std::string& fileName) const {
    for (size_t i = 0; i < _faces.size(); ++i)
        if (_faces[i].fileName == fileName) return FontFace(i);
    return NO_FONT;
}

const std::string& FontLibrary::FileName(FontFace face) const {
    static const std::string none;
    return ValidFace(face) ? _faces[face].fileName : none;
}

bool FontLibrary::IsColor(FontFace face) const {
    return ValidFace(face) && _faces[face].strike > 0;
}

void FontLibrary::SetBoldVariant(FontFace regular, FontFace bold) {
    if (ValidFace(regular) && ValidFace(bold)) _faces[regular].bold = bold;
}

FontFace FontLibrary::BoldOf(FontFace face) const {
    if (!ValidFace(face)) return face;
    return _faces[face].bold != NO_FONT ? _faces[face].bold : face;
}

// Asks the probe font, since which glyphs a file provides does not depend on the size it is opened
// at.
bool FontLibrary::HasGlyph(FontFace face, char32_t cp) {
    return ValidFace(face) && TTF_GlyphIsProvided32(_faces[face].probe, uint32_t(cp)) != 0;
}

FontFace FontLibrary::Resolve(FontFace primary, char32_t cp) {
    if (!ValidFace(primary)) return primary;
    uint64_t key = (uint64_t(primary) << 32) | uint64_t(cp);
    if (auto it = _resolved.find(key); it != _resolved.end()) return it->second;
    FontFace found = primary;
    if (!HasGlyph(primary, cp)) {
        for (FontFace f : _fallbacks)
            if (f != primary && HasGlyph(f, cp)) {
                found = f;
                break;
            }
    }
    // The primary is stored as well when no face has the glyph, so a missing code point does not
    // search the fallbacks again.
    _resolved.emplace(key, found);
    return found;
}

TTF_Font* FontLibrary::Sized(FontFace face, int pixelSize) {
    if (!ValidFace(face)) return nullptr;
    const Face& f = _faces[face];
    // A strike face ignores the requested size. For outline faces the clamp keeps the size within
    // the low 16 bits of the key, so it cannot run into the face index.
    int size = f.strike > 0 ? f.strike : std::clamp(pixelSize, 1, 4095);
    uint64_t key = (uint64_t(face) << 16) | uint64_t(size);
    if (auto it = _sized.find(key); it != _sized.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), size, f.collectionIndex);
    if (!font) {
        Log::ErrorF("Font '{}' could not be opened at size {}: {}", f.fileName, size, TTF_GetError());
        return nullptr;
    }
    _sized.emplace(key, font);
    return font;
}

FontMetrics FontLibrary::Metrics(FontFace face, int pixelSize) {
    TTF_Font* font = Sized(face, pixelSize);
    if (!font) return {};
    // Strike faces are measured at their strike and scaled down or up: 32 pixels from a strike of
    // 109 gives a factor of about 0.29.
    float k = _faces[face].strike > 0 ? float(pixelSize) / float(_faces[face].strike) : 1.0f;
    return {TTF_FontAscent(font) * k, TTF_FontDescent(font) * k, TTF_FontLineSkip(font) * k};
}

GlyphMetrics FontLibrary::Glyph(FontFace face, int pixelSize, char32_t cp) {
    // The face takes the top 16 bits, the size the next 16 and the code point the low 32.
    uint64_t key = (uint64_t(uint16_t(face)) << 48) | (uint64_t(pixelSize & 0xFFFF) << 32) | uint64_t(cp);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    GlyphMetrics m;
    if (TTF_Font* font = Sized(face, pixelSize)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, uint32_t(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) {
            float k = _faces[face].strike > 0 ? float(pixelSize) / float(_faces[face].strike) : 1.0f;
            m = {advance * k, minx * k, maxx * k, miny * k, maxy * k};
        }
    }
    // Failures are stored too, as all-zero metrics, so a glyph that cannot be measured is tried
    // only once per size.
    _glyphs.emplace(key, m);
    return m;
}

GlyphBitmap FontLibrary::RenderGlyph(FontFace face, int pixelSize, char32_t cp) {
    GlyphBitmap out;
    TTF_Font* font = Sized(face, pixelSize);
    if (!font) return out;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, uint32_t(cp), &minx, &maxx, &miny, &maxy, &advance);
    SurfacePtr cell(TTF_RenderGlyph32_Blended(font, uint32_t(cp), SDL_Color{255, 255, 255, 255}));
    if (!cell) return out;
    // PixelAt and the alpha tests below read pixels as ARGB8888, so any other format is converted
    // first.
    if (cell->format->format != SDL_PIXELFORMAT_ARGB8888)
        cell.reset(SDL_ConvertSurfaceFormat(cell.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!cell) return out;
    // SDL_ttf puts the baseline at the font ascent and shifts the pen right by any negative left bearing.
    float cellLeft = float(std::min(0, minx));
    float cellTop = float(TTF_FontAscent(font));
    if (_faces[face].strike > 0 && pixelSize != _faces[face].strike) {
        float k = float(pixelSize) / float(_faces[face].strike);
        int w = std::max(1, int(std::lround(cell->w * k)));
        int h = std::max(1, int(std::lround(cell->h * k)));
        SDL_LockSurface(cell.get());
        SurfacePtr scaled = Resample(cell.get(), w, h);
        SDL_UnlockSurface(cell.get());
        if (!scaled) return out;
        // From here on the cell is the scaled copy, so its offsets are scaled by the same factor.
        cell = std::move(scaled);
        cellLeft *= k;
        cellTop *= k;
    }
    SDL_LockSurface(cell.get());
    // The box starts inside out, so the first inked pixel sets all four sides. If x1 is still -1
    // afterwards, the glyph has no ink.
    int x0 = cell->w, x1 = -1, y0 = cell->h, y1 = -1;
    for (int y = 0; y < cell->h; ++y)
        for (int x = 0; x < cell->w; ++x)
            if (PixelAt(cell.get(), x, y) >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        SDL_UnlockSurface(cell.get());
        return out;
    }
    SurfacePtr ink = NewArgb(x1 - x0 + 1, y1 - y0 + 1);
    if (ink) {
        // Copied row by row because the two surfaces have different widths and pitches; each pixel
        // is 4 bytes.
        for (int y = y0; y <= y1; ++y)
            std::memcpy(&PixelAt(ink.get(), 0, y - y0), &PixelAt(cell.get(), x0, y), size_t(x1 - x0 + 1) * 4);
        out.surface = std::move(ink);
        // Cropping moves the corner right by x0 and down by y0. With the baseline 30 rows below
        // the cell's top and the first ink in row 8, top becomes 22.
        out.left = int(std::lround(cellLeft)) + x0;
        out.top = int(std::lround(cellTop)) - y0;
    }
    SDL_UnlockSurface(cell.get());
    return out;
}

} // namespace eng
