/*
 * Turns emoji and strings into premultiplied images through SDL_ttf, and decodes UTF-8 for glyph
 * lookups. Open has to run first, because it starts SDL_ttf and stores the paths that TextFont
 * looks up later. The public methods take the mutex and then work on shared maps: emoji results
 * are kept by code point, while text fonts are opened on first use and kept per name and pixel
 * size until the destructor closes them. Rendered surfaces go through FromSurface, which converts,
 * optionally crops and premultiplies them.
 */
#include "tools/atlas/FontLibrary.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <SDL.h>
#include <SDL_ttf.h>

namespace tools::atlas {
namespace {

// The colour-emoji font is a bitmap font with a single strike; this size selects it.
constexpr int EMOJI_STRIKE_SIZE = 109;

// Copies an SDL surface into a premultiplied image, optionally cropped to its visible pixels.
Image FromSurface(SDL_Surface* surface, bool crop) {
    // RGBA32 means the bytes lie in memory as R, G, B, A on any endianness, which the fixed
    // offsets below, such as 3 for alpha, rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    int x0 = 0, y0 = 0, x1 = rgba->w - 1, y1 = rgba->h - 1;
    auto alphaAt = [&](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    if (crop) {
        // The box starts inside out, so the first visible pixel sets all four edges. If there is
        // none, x1 stays -1 and the result is an empty image.
        x0 = rgba->w;
        y0 = rgba->h;
        x1 = -1;
        y1 = -1;
        for (int y = 0; y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                if (alphaAt(x, y) == 0) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < x0) {
            SDL_FreeSurface(rgba);
            return {};
        }
    }
    Image image(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* p = row + x * 4;
            float a = p[3] / 255.0f;
            image.At(x - x0, y - y0) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
        }
    }
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace

// A truncated sequence, a stray continuation byte or an impossible lead byte yields one U+FFFD and
// moves on by one byte.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        auto b = uint8_t(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. E2 9C A8 has two extra bytes, so E2 &
        // 0x0F gives 2, then 9C makes it 0x9C and A8 makes it 0x2728.
        char32_t c = extra == 0 ? b : char32_t(b & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = uint8_t(text[i + size_t(k)]);
            if ((n >> 6) != 2) valid = false;
            c = (c << 6) | (n & 0x3F);
        }
        out.push_back(valid ? c : 0xFFFD);
        // After a bad sequence just the lead byte is skipped, so a valid character among the
        // following bytes is still decoded.
        i += valid ? size_t(extra) + 1 : 1;
    }
    return out;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts down the engine they belong to.
    for (auto& [key, font] : _textFonts)
        TTF_CloseFont(font);
    if (_emoji) TTF_CloseFont(_emoji);
    if (_emoji || !_textFonts.empty()) TTF_Quit();
}

// Text fonts are not opened here; a text file that cannot be loaded shows up as a logged error
// when TextFont first needs it.
bool FontLibrary::Open(const std::string& emojiPath, const std::map<std::string, std::string>& textFonts) {
    std::lock_guard lock(_mutex);
    if (TTF_Init() != 0) {
        eng::Log::ErrorF("[qh_atlas] font library failed to start: {}", TTF_GetError());
        return false;
    }
    _emoji = TTF_OpenFont(emojiPath.c_str(), EMOJI_STRIKE_SIZE);
    if (!_emoji) {
        eng::Log::ErrorF("[qh_atlas] cannot open the emoji font {}: {}", emojiPath, TTF_GetError());
        return false;
    }
    _textPaths = textFonts;
    return true;
}

bool FontLibrary::HasEmoji(char32_t codePoint) {
    std::lock_guard lock(_mutex);
    return _emoji && TTF_GlyphIsProvided32(_emoji, Uint32(codePoint)) != 0;
}

std::shared_ptr<const Image> FontLibrary::Emoji(char32_t codePoint) {
    std::lock_guard lock(_mutex);
    if (auto it = _emojiCache.find(codePoint); it != _emojiCache.end()) return it->second;
    std::shared_ptr<const Image> image;
    if (_emoji && TTF_GlyphIsProvided32(_emoji, Uint32(codePoint))) {
        if (SDL_Surface* s =
                TTF_RenderGlyph32_Blended(_emoji, Uint32(codePoint), SDL_Color{255, 255, 255, 255})) {
            Image cropped = FromSurface(s, true);
            SDL_FreeSurface(s);
            if (cropped.Width() > 0) image = std::make_shared<const Image>(std::move(cropped));
        }
    }
    // A null result is stored too, so a missing or invisible glyph is not rendered again on each
    // request.
    _emojiCache[codePoint] = image;
    return image;
}

// The caller must already hold _mutex; locking it again here would deadlock, as std::mutex is not
// recursive. Failures are not cached, so a later call tries the file again.
TTF_Font* FontLibrary::TextFont(const std::string& name, int pixelSize) {
    auto key = std::make_pair(name, pixelSize);
    if (auto it = _textFonts.find(key); it != _textFonts.end()) return it->second;
    auto path = _textPaths.find(name);
    if (path == _textPaths.end()) return nullptr;
    TTF_Font* font = TTF_OpenFont(path->second.c_str(), pixelSize);
    if (!font) {
        eng::Log::ErrorF("[qh_atlas] cannot open font {} ({}): {}", name, path->second, TTF_GetError());
        return nullptr;
    }
    _textFonts[key] = font;
    return font;
}

std::string FontLibrary::PickFont(const std::string& text, const std::vector<std::string>& fonts) {
    std::lock_guard lock(_mutex);
    std::vector<char32_t> chars = DecodeUtf8(text);
    for (const std::string& name : fonts) {
        // The size is arbitrary here, since the font is just asked which glyphs it has. Empty text
        // matches the first font that opens.
        TTF_Font* font = TextFont(name, 32);
        if (!font) continue;
        bool all = std::all_of(chars.begin(), chars.end(), [&](char32_t c) {
            return c == U' ' || TTF_GlyphIsProvided32(font, Uint32(c)) != 0;
        });
        if (all) return name;
    }
    return {};
}

TextImage FontLibrary::Text(const std::string& font, const std::string& text, int pixelSize, int outline) {
    std::lock_guard lock(_mutex);
    TextImage out;
    TTF_Font* f = TextFont(font, pixelSize);
    if (!f || text.empty()) return out;
    // The outline is a setting of the shared cached font, so it is put back to 0 straight after
    // rendering, before the failure check.
    TTF_SetFontOutline(f, std::max(0, outline));
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(f, 0);
    if (!s) {
        eng::Log::ErrorF("[qh_atlas] cannot render text '{}': {}", text, TTF_GetError());
        return out;
    }
    // Left uncropped, so the surface keeps its blank margins and the size stays predictable for
    // placing the text.
    out.image = FromSurface(s, false);
    out.ok = out.image.Width() > 0;
    SDL_FreeSurface(s);
    return out;
}

} // namespace tools::atlas
