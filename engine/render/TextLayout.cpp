/*
 * Lays out styled text in a box: it breaks lines, optionally searches for the largest fitting
 * size, and places each glyph on whole pixels. Build first classifies every code point into an
 * item, then runs Measure and BreakLines as a pair for each size it tries. The breaking code reads
 * the advances left by the latest Measure, so a change of size needs a new measurement before
 * lines are broken again. Lines are spans of item indices, which the last step turns into
 * positions, with y growing upward.
 */
#include "engine/render/TextLayout.h"

#include "engine/base/Log.h"

#include <cmath>

namespace eng {
namespace {

// How far a line or block may exceed its limit and still fit, so tiny rounding differences don't
// force a break: a width of 100 takes a line of 100.5.
constexpr float FIT_SLACK = 0.5f;

bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

// Hangul, CJK ideographs, kana, full-width forms and emoji: a line may break before or after any of them.
bool BreaksAnywhere(char32_t c) {
    return InRange(c, 0x1100, 0x11FF) || InRange(c, 0x2E80, 0x303F) || InRange(c, 0x3040, 0x30FF) ||
           InRange(c, 0x3130, 0x318F) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0x3400, 0x4DBF) ||
           InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0xF900, 0xFAFF) ||
           InRange(c, 0xFF00, 0xFFEF) || InRange(c, 0x2600, 0x27BF) || InRange(c, 0x1F000, 0x1FAFF) ||
           InRange(c, 0x20000, 0x3FFFF);
}

// Closing punctuation stays with the text before it.
bool NoBreakBefore(char32_t c) {
    switch (c) {
    case '.':
    case ',':
    case '!':
    case '?':
    case ':':
    case ';':
    case ')':
    case ']':
    case '}':
    case '%':
    case 0x2019:
    case 0x201D:
    case 0x2026:
    case 0x3001:
    case 0x3002:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x30FC:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    // Small kana belong to the syllable before them and must not start a line.
    case 0x3063:
    case 0x30C3:
    case 0x3083:
    case 0x3085:
    case 0x3087:
    case 0x30E3:
    case 0x30E5:
    case 0x30E7:
        return true;
    default:
        // Skin tone modifiers stay with the emoji they colour.
        return InRange(c, 0x1F3FB, 0x1F3FF);
    }
}

// Opening punctuation stays with the text after it.
bool NoBreakAfter(char32_t c) {
    switch (c) {
    case '(':
    case '[':
    case '{':
    case 0x2018:
    case 0x201C:
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0xFF08:
    // The zero-width joiner glues emoji into one sequence, so no break may follow it.
    case 0x200D:
        return true;
    default:
        return false;
    }
}

} // namespace

void TextLayout::Build(FontLibrary& fonts, std::string_view text, const TextSettings& settings) {
    _fonts = &fonts;
    _settings = settings;
    _box = settings.boxSize;
    _glyphs.clear();
    _chars.clear();
    _shown.clear();
    _spans.clear();
    _items.clear();
    _bounds = {};
    _preferredWidth = _preferredHeight = 0;
    _truncated = false;
    _fontSize = std::max(1, settings.fontSize);

    _primary = settings.font != NO_FONT ? settings.font : fonts.DefaultFace();
    ParseRichText(text, settings.color, settings.bold, settings.richText, _styled);
    if (_styled.empty()) return;
    // The results are already cleared, so the layout is left empty.
    if (_primary == NO_FONT) {
        Log::Error("Text layout: no font is open");
        return;
    }

    for (const StyledChar& s : _styled) {
        char32_t c = s.codepoint;
        Kind kind = Kind::Normal;
        if (c == '\n')
            kind = Kind::Newline;
        else if (c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B)
            kind = Kind::Space;
        else if (c == 0xA0)
            kind = Kind::NoBreakSpace;
        else if (c < 0x20 || c == 0x7F || c == 0x200C || c == 0x200D || c == 0xFE0E || c == 0xFE0F)
            kind = Kind::ZeroWidth;
        // Bold is chosen first, and Resolve then starts from that face; spaces and invisible
        // characters skip the lookup and keep the styled face.
        FontFace face = s.bold ? fonts.BoldOf(_primary) : _primary;
        if (kind == Kind::Normal) face = fonts.Resolve(face, c);
        _items.push_back({c, s.color, face, kind});
    }

    float maxWidth = std::max(0.0f, _box.x);
    if (settings.autoSize) {
        // Takes the two limits in either order and raises them to at least 1.
        int lo = std::max(1, std::min(settings.minSize, settings.maxSize));
        int hi = std::max(lo, std::max(settings.minSize, settings.maxSize));
        int best = lo;
        // Binary search that assumes a size above a failing one fails too. From 10 to 20, with 17
        // the largest that fits, it tries 15, 18, 16 and 17. If nothing fits, the smallest size
        // stays.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            Measure(mid);
            BreakLines(maxWidth, settings.wrap);
            float widest = 0;
            for (const Span& s : _spans)
                widest = std::max(widest, s.width);
            if (LinesHeight(int(_spans.size()), mid) <= _box.y + FIT_SLACK &&
                widest <= maxWidth + FIT_SLACK) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        _fontSize = best;
    }

    // The search may have ended on a size other than the best, so the advances are measured again.
    Measure(_fontSize);
    // A pass without wrapping gives the preferred width; the wrapped pass below then replaces its
    // spans.
    BreakLines(0, false);
    for (const Span& s : _spans)
        _preferredWidth = std::max(_preferredWidth, s.width);
    BreakLines(maxWidth, settings.wrap);
    int lineCount = int(_spans.size());
    _preferredHeight = LinesHeight(lineCount, _fontSize);

    int shown = lineCount;
    // Drops whole lines from the end until the rest fits, possibly leaving none.
    if (settings.verticalOverflow == VerticalOverflow::Truncate)
        while (shown > 0 && LinesHeight(shown, _fontSize) > _box.y + FIT_SLACK)
            --shown;
    _truncated = shown < lineCount;

    FontMetrics fm = fonts.Metrics(_primary, _fontSize);
    float lineAdvance = fm.lineSkip * settings.lineSpacing;
    float height = LinesHeight(shown, _fontSize);
    // The alignment value encodes a 3 by 3 grid: 5 gives row 1 and column 2, which is middle
    // right.
    int row = int(settings.alignment) / 3, column = int(settings.alignment) % 3;
    // For a box 100 high and text 40 high, the top lies at 100, 70 or 40.
    float top = row == 0 ? _box.y : row == 1 ? (_box.y + height) / 2 : height;

    // Every code point gets an entry, so indices match the styled text; those on truncated lines
    // keep their default placement.
    _chars.resize(_items.size());
    for (size_t i = 0; i < _items.size(); ++i) {
        _chars[i] = {};
        _chars[i].index = int(i);
        _chars[i].codepoint = _items[i].cp;
    }
    float minX = _box.x, maxX = 0;
    for (int l = 0; l < shown; ++l) {
        const Span& span = _spans[l];
        float baseline = std::round(top - fm.ascent - l * lineAdvance);
        float x = column == 0 ? 0 : column == 1 ? (_box.x - span.width) / 2 : _box.x - span.width;
        x = std::round(x);
        _shown.push_back({span.first, span.count, span.width, x, baseline});
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + span.width);
        float pen = x;
        for (int i = span.first; i < span.first + span.count; ++i) {
            const Item& item = _items[i];
            CharInfo& ci = _chars[i];
            ci.line = l;
            // Only the drawn position is rounded, not the pen, so errors don't add up: advances of
            // 7.4 put glyphs at 0, 7 and 15.
            ci.origin = {std::round(pen), baseline};
            ci.advance = _advance[i];
            if (item.kind == Kind::Normal) {
                GlyphMetrics gm = fonts.Glyph(item.face, _fontSize, item.cp);
                // Glyphs from a colour face keep their own colours under white and take only the
                // text's alpha.
                Color color = fonts.IsColor(item.face) ? Color(1, 1, 1, item.color.a) : item.color;
                ci.visible = true;
                ci.glyph = int(_glyphs.size());
                _glyphs.push_back(
                    {item.cp, item.face, _fontSize, ci.origin,
                     Rect(ci.origin.x + gm.minX, baseline + gm.minY, gm.maxX - gm.minX, gm.maxY - gm.minY),
                     color, int(i)});
            }
            pen += _advance[i];
        }
    }
    if (shown > 0) _bounds = {minX, top - height, std::max(0.0f, maxX - minX), height};
}

void TextLayout::Measure(int size) {
    _advance.resize(_items.size());
    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        switch (item.kind) {
        case Kind::Newline:
        case Kind::ZeroWidth:
            _advance[i] = 0;
            break;
        case Kind::Space:
        case Kind::NoBreakSpace:
            // A zero-width space has no advance but still counts as a space, so a line may break
            // after it.
            if (item.cp == 0x200B)
                _advance[i] = 0;
            else if (item.cp == '\t')
                _advance[i] = 4 * _fonts->Glyph(item.face, size, ' ').advance;
            else if (item.cp == 0x3000)
                _advance[i] = float(size);
            else
                _advance[i] = _fonts->Glyph(item.face, size, ' ').advance;
            break;
        case Kind::Normal:
            _advance[i] = _fonts->Glyph(item.face, size, item.cp).advance;
            break;
        }
    }
}

// Needs i of at least 1, since it looks at the item before.
bool TextLayout::CanBreakBefore(int i) const {
    const Item& prev = _items[i - 1];
    const Item& cur = _items[i];
    // Spaces stay at the end of the line before, so in a run of spaces the break comes after the
    // last one.
    if (cur.kind == Kind::Space || cur.kind == Kind::NoBreakSpace || cur.kind == Kind::ZeroWidth)
        return false;
    if (prev.kind == Kind::Space) return true;
    if (prev.kind == Kind::NoBreakSpace || NoBreakBefore(cur.cp) || NoBreakAfter(prev.cp)) return false;
    return BreaksAnywhere(prev.cp) || BreaksAnywhere(cur.cp);
}

// Measures items from first up to but not including end, without trailing spaces or invisible
// items, so they don't shift aligned lines. A line of spaces alone has width 0.
float TextLayout::TrimmedWidth(int first, int end) const {
    int last = end - 1;
    while (last >= first && _items[last].kind != Kind::Normal)
        --last;
    float width = 0;
    for (int i = first; i <= last; ++i)
        width += _advance[i];
    return width;
}

// Fills each line greedily. The spans cover every item in order, and a newline belongs to the line
// it ends.
void TextLayout::BreakLines(float maxWidth, bool wrap) {
    _spans.clear();
    int n = int(_items.size());
    int start = 0, lastBreak = -1;
    float pen = 0;
    for (int i = 0; i < n;) {
        const Item& item = _items[i];
        if (item.kind == Kind::Newline) {
            _spans.push_back({start, i + 1 - start, TrimmedWidth(start, i)});
            start = i + 1;
            pen = 0;
            lastBreak = -1;
            ++i;
            continue;
        }
        if (i > start && CanBreakBefore(i)) lastBreak = i;
        // Only visible characters can overflow, so spaces may hang past the edge. Requiring i >
        // start puts at least one item on each line, which keeps the loop moving in a very narrow
        // box.
        if (wrap && item.kind == Kind::Normal && i > start && pen + _advance[i] > maxWidth + FIT_SLACK) {
            // Goes back to the last allowed break, or cuts the word here if there is none. With
            // advances of 10 and a width of 40, "aa bbb" overflows at the second b and restarts at
            // the first, giving widths of 20 and 30.
            int breakAt = lastBreak > start ? lastBreak : i;
            _spans.push_back({start, breakAt - start, TrimmedWidth(start, breakAt)});
            start = i = breakAt;
            pen = 0;
            lastBreak = -1;
            continue;
        }
        pen += _advance[i];
        ++i;
    }
    // A final line break opens an empty last line.
    if (start < n || _items.back().kind == Kind::Newline)
        _spans.push_back({start, n - start, TrimmedWidth(start, n)});
}

// Line spacing applies only between lines: three lines of height 20 with a skip of 24 and spacing
// 1 take 20 + 2 * 24 = 68.
float TextLayout::LinesHeight(int count, int size) {
    if (count <= 0) return 0;
    FontMetrics fm = _fonts->Metrics(_primary, size);
    return fm.Height() + float(count - 1) * fm.lineSkip * _settings.lineSpacing;
}

} // namespace eng
