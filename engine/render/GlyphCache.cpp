/*
 * Packs rasterised glyphs into shared texture pages and remembers where each one sits. Get looks a
 * glyph up by key and, on a miss, renders it through the FontLibrary, finds room with Place and
 * uploads the pixels. When no room is left it empties the whole cache and places the glyph again.
 */
#include "engine/render/GlyphCache.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

constexpr int PADDING = 1;

uint64_t Key(uint32_t library, FontFace face, int size, char32_t cp) {
    return (uint64_t(library & 0xFF) << 56) | (uint64_t(face & 0xFF) << 48) |
           (uint64_t(size & 0xFFFF) << 32) | uint64_t(cp);
}

} // namespace

GlyphCache::~GlyphCache() {
    for (PageState& p : _pages)
        if (p.texture) SDL_DestroyTexture(p.texture);
    Texture::NoteChange();
}

// Keeps the textures and only rewinds the packing positions, so later glyphs overwrite the old
// pixels.
void GlyphCache::Clear() {
    _entries.clear();
    for (PageState& p : _pages)
        p.shelfY = p.shelfHeight = p.cursorX = 0;
    ++_generation;
    Texture::NoteChange();
}

// Fills each page in horizontal shelves, left to right, each as tall as its tallest glyph. A glyph
// 30 wide at cursor 1000 would end at 1030, past 1024, so a new shelf starts below.
bool GlyphCache::Place(int w, int h, int& page, int& x, int& y) {
    for (size_t i = 0; i < _pages.size(); ++i) {
        PageState& p = _pages[i];
        if (p.cursorX + w > PAGE_SIZE) {
            p.shelfY += p.shelfHeight + PADDING;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h > p.height) continue;
        page = int(i);
        x = p.cursorX;
        y = p.shelfY;
        p.cursorX += w + PADDING;
        p.shelfHeight = std::max(p.shelfHeight, h);
        return true;
    }
    if (int(_pages.size()) >= MAX_PAGES) return false;
    const int height = _pages.empty() && h <= FIRST_PAGE_HEIGHT ? FIRST_PAGE_HEIGHT : PAGE_SIZE;
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, PAGE_SIZE, height);
    if (!texture) {
        Log::ErrorF("Glyph cache: cannot create a page: {}", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _pages.push_back({texture, height, 0, 0, 0});
    Texture::NoteChange();
    // The new page is empty and tall enough for any glyph Get lets through, so this second attempt
    // succeeds.
    return Place(w, h, page, x, y);
}

const GlyphCache::Entry* GlyphCache::Get(FontLibrary& fonts, FontFace face, int pixelSize, char32_t cp) {
    uint64_t key = Key(fonts.Id(), face, pixelSize, cp);
    if (auto it = _entries.find(key); it != _entries.end()) return &it->second;

    GlyphBitmap bitmap = fonts.RenderGlyph(face, pixelSize, cp);
    Entry entry;
    if (bitmap.surface) {
        SDL_Surface* s = bitmap.surface.get();
        if (s->w + PADDING > PAGE_SIZE || s->h + PADDING > PAGE_SIZE) {
            Log::WarningF("Glyph U+{:04X} at size {} is too large for the glyph cache", uint32_t(cp),
                          pixelSize);
            return nullptr;
        }
        int page = 0, x = 0, y = 0;
        if (!Place(s->w, s->h, page, x, y)) {
            Clear();
            if (!Place(s->w, s->h, page, x, y)) return nullptr;
        }
        entry = {page, SDL_Rect{x, y, s->w, s->h}, bitmap.left, bitmap.top};
        SDL_LockSurface(s);
        SDL_UpdateTexture(_pages[page].texture, &entry.src, s->pixels, s->pitch);
        SDL_UnlockSurface(s);
    }
    // Blank glyphs are stored with an empty rectangle, so they are not rendered again. The map
    // keeps element addresses stable as it grows, so the pointer holds until Clear.
    return &_entries.emplace(key, entry).first->second;
}

} // namespace eng
