#pragma once
/// Lays out UTF-8 text in a box: glyph quads to draw and per-character info for effects such as a text wave.
#include "engine/base/Math.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class VerticalOverflow : uint8_t { Overflow, Truncate };

struct TextSettings {
    /// NO_FONT uses the library's default face.
    FontFace font = NO_FONT;
    /// Pixels per em.
    int fontSize = 32;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Off: lines run past the box width.
    bool wrap = true;
    /// Truncate drops the lines that do not fit the box height.
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    /// Multiple of the font's line height.
    float lineSpacing = 1;
    /// Picks the largest whole size in minSize..maxSize that fits the box (minSize when none does).
    bool autoSize = false;
    int minSize = 10;
    int maxSize = 40;
    bool richText = true;
    bool bold = false;
    /// Box in pixels; layout coordinates are box space: origin bottom-left, y up.
    Vec2 boxSize;
};

/// One glyph to draw. origin is the pen on the baseline; rect is the ink box; both in box space.
struct GlyphQuad {
    char32_t codepoint = 0;
    FontFace face = NO_FONT;
    int pixelSize = 0;
    Vec2 origin;
    Rect rect;
    Color color;
    int charIndex = 0;
};

/// One character of the text after tags are removed. Blank characters (spaces, line breaks) and characters of
/// truncated lines are not visible and have no glyph.
struct CharInfo {
    int index = 0;
    char32_t codepoint = 0;
    bool visible = false;
    /// Line among Lines(), or -1 when truncated.
    int line = -1;
    /// Pen on the baseline, box space.
    Vec2 origin;
    float advance = 0;
    /// Index among Glyphs(), or -1.
    int glyph = -1;
};

struct TextLine {
    int firstChar = 0;
    int charCount = 0;
    /// Without trailing blanks.
    float width = 0;
    float x = 0;
    float baseline = 0;
};

class TextLayout {
public:
    /// Lays the text out; buffers are reused, so rebuilding a warm layout does not allocate.
    void Build(FontLibrary& fonts, std::string_view text, const TextSettings& settings);

    const std::vector<GlyphQuad>& Glyphs() const { return _glyphs; }
    const std::vector<CharInfo>& Chars() const { return _chars; }
    /// Lines shown (after truncation).
    const std::vector<TextLine>& Lines() const { return _shown; }
    /// The size used: the settings' size, or the auto-size result.
    int FontSize() const { return _fontSize; }
    Vec2 BoxSize() const { return _box; }
    /// Extent of the shown lines in box space.
    Rect TextBounds() const { return _bounds; }
    /// Widest line at FontSize() with no wrapping (line breaks in the text still count).
    float PreferredWidth() const { return _preferredWidth; }
    /// Height of all lines at FontSize(), wrapped as set, before truncation.
    float PreferredHeight() const { return _preferredHeight; }
    bool Truncated() const { return _truncated; }
    FontLibrary* Fonts() const { return _fonts; }

private:
    enum class Kind : uint8_t { Normal, Space, NoBreakSpace, ZeroWidth, Newline };
    struct Item {
        char32_t cp;
        Color color;
        FontFace face;
        Kind kind;
    };
    struct Span {
        int first;
        int count;
        float width;
    };

    void Measure(int size);
    void BreakLines(float maxWidth, bool wrap);
    bool CanBreakBefore(int i) const;
    float TrimmedWidth(int first, int end) const;
    float LinesHeight(int count, int size);

    FontLibrary* _fonts = nullptr;
    FontFace _primary = NO_FONT;
    TextSettings _settings;
    std::vector<StyledChar> _styled;
    std::vector<Item> _items;
    std::vector<float> _advance;
    std::vector<Span> _spans;
    std::vector<GlyphQuad> _glyphs;
    std::vector<CharInfo> _chars;
    std::vector<TextLine> _shown;
    int _fontSize = 0;
    Vec2 _box;
    Rect _bounds;
    float _preferredWidth = 0;
    float _preferredHeight = 0;
    bool _truncated = false;
};

} // namespace eng
