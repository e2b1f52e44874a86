#pragma once
/// Rasterised glyphs packed into texture pages of one renderer, keyed by font, face, size and code point.
#include "engine/render/Font.h"

#include <cstdint>
#include <SDL.h>
#include <unordered_map>
#include <vector>

namespace eng {

class GlyphCache {
public:
    /// Pages are this wide; all but the first are square.
    static constexpr int PAGE_SIZE = 1024;
    /// The first page is this tall: the few dozen glyphs of a screen fit, and a page's pixels are held by the
    /// graphics driver from its creation whether used or not.
    static constexpr int FIRST_PAGE_HEIGHT = 256;
    static constexpr int MAX_PAGES = 5;

    /// Where a glyph sits: page, pixels in the page, and its top-left offset from the pen on the baseline (y
    /// up). A blank glyph has w == 0.
    struct Entry {
        int page = 0;
        SDL_Rect src{0, 0, 0, 0};
        int left = 0;
        int top = 0;
    };

    explicit GlyphCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// Rasterises on first use only. Null if the glyph cannot be made. When every page is full the cache
    /// starts over, which bumps Generation() and invalidates earlier entries.
    const Entry* Get(FontLibrary& fonts, FontFace face, int pixelSize, char32_t cp);
    SDL_Texture* Page(int index) const { return _pages[index].texture; }
    int PageCount() const { return int(_pages.size()); }
    int PageHeight(int index) const { return _pages[index].height; }
    int Generation() const { return _generation; }
    size_t Size() const { return _entries.size(); }
    void Clear();

private:
    struct PageState {
        SDL_Texture* texture = nullptr;
        int height = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        int cursorX = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    SDL_Renderer* _renderer;
    std::vector<PageState> _pages;
    std::unordered_map<uint64_t, Entry> _entries;
    int _generation = 0;
};

} // namespace eng
