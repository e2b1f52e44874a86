#pragma once
/// The fonts the atlas draws with: the colour-emoji font and named text fonts, with glyph images cached.
#include "tools/atlas/Image.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace tools::atlas {

/// A text rendering: white glyphs (alpha = coverage) of the given size.
struct TextImage {
    Image image;
    bool ok = false;
};

/// Thread-safe: every font call is serialised, since the font library itself is not.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Opens the emoji font and remembers the text font files by name; false (logged) when one cannot be
    /// opened.
    bool Open(const std::string& emojiPath, const std::map<std::string, std::string>& textFonts);

    bool HasEmoji(char32_t codePoint);
    /// The emoji's colour glyph cropped to its visible pixels (premultiplied); null if the font lacks it.
    std::shared_ptr<const Image> Emoji(char32_t codePoint);

    /// The first of the named fonts that has every character of text; empty when none has.
    std::string PickFont(const std::string& text, const std::vector<std::string>& fonts);
    /// Renders text in white at pixelSize; outline > 0 renders the glyphs grown by that many pixels
    /// (the image then is 2 x outline larger, centred on the same point).
    TextImage Text(const std::string& font, const std::string& text, int pixelSize, int outline);

private:
    TTF_Font* TextFont(const std::string& name, int pixelSize);

    std::mutex _mutex;
    TTF_Font* _emoji = nullptr;
    std::map<std::string, std::string> _textPaths;
    std::map<std::pair<std::string, int>, TTF_Font*> _textFonts;
    std::map<char32_t, std::shared_ptr<const Image>> _emojiCache;
};

/// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::vector<char32_t> DecodeUtf8(const std::string& text);

} // namespace tools::atlas
