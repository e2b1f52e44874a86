/*
 * Turns UTF-8 text with simple markup into a flat list of code points, each carrying its final
 * colour and weight. The text is first decoded to whole code points, so the tag scanner can index
 * and compare by character rather than by byte. The scanner then walks that list once, keeping a
 * stack of open colours and a count of open bold tags, and stamps their current state on each
 * character it emits. A tag that fails to parse falls through and is emitted as ordinary
 * characters.
 */
#include "engine/render/RichText.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

// The length test comes first, so a word running past the end of the text is a mismatch rather
// than an out-of-range read.
bool Matches(const std::vector<char32_t>& cps, size_t at, std::string_view word) {
    if (at + word.size() > cps.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (cps[at + i] != char32_t(word[i])) return false;
    return true;
}

// "#RRGGBB" or "#RRGGBBAA" between begin and end.
std::optional<Color> ParseHexColor(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    size_t n = end - begin;
    if ((n != 7 && n != 9) || cps[begin] != '#') return std::nullopt;
    // Alpha starts at 255 because the six-digit form never writes the fourth channel.
    unsigned channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (n - 1) / 2; ++i) {
        int hi = HexDigit(cps[begin + 1 + i * 2]), lo = HexDigit(cps[begin + 2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Two digits make one byte: "A5" is 10 * 16 + 5 = 165, which ends up as about 0.647.
        channels[i] = unsigned(hi * 16 + lo);
    }
    return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

/// The colour names the texts may use instead of a hex code, lower case.
struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};
constexpr NamedColor NAMED_COLORS[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

std::optional<Color> ParseNamedColor(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    for (const NamedColor& named : NAMED_COLORS) {
        // Requiring equal lengths keeps a prefix such as "dark" from matching and the comparison
        // below from reading past end.
        if (named.name.size() != end - begin) continue;
        bool same = true;
        for (size_t i = 0; i < named.name.size() && same; ++i)
            same = char32_t(named.name[i]) == cps[begin + i];
        if (same)
            return Color(((named.rgb >> 16) & 0xFF) / 255.0f, ((named.rgb >> 8) & 0xFF) / 255.0f,
                         (named.rgb & 0xFF) / 255.0f, 1.0f);
    }
    return std::nullopt;
}

std::optional<Color> ParseColor(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    if (begin < end && cps[begin] == '#') return ParseHexColor(cps, begin, end);
    return ParseNamedColor(cps, begin, end);
}

} // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's top bits tell how many continuation bytes follow; 0 marks a stray
        // continuation byte or an invalid lead.
        int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        if (extra == 0) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static constexpr char32_t MIN_FOR_LENGTH[4] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms, surrogates and values past the Unicode range are refused like broken
        // sequences. Only one byte is skipped, so a valid character right after the damage
        // survives; C0 80 gives two U+FFFD.
        if (!ok || cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

void ParseRichText(std::string_view text, Color base, bool bold, bool rich, std::vector<StyledChar>& out) {
    // Scratch buffers keep their capacity between calls, and being per thread they are not shared
    // by concurrent calls.
    thread_local std::vector<char32_t> cps;
    thread_local std::vector<Color> colors;
    DecodeUtf8(text, cps);
    out.clear();
    out.reserve(cps.size());
    colors.clear();
    int boldDepth = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (rich && cps[i] == '<') {
            size_t close = i + 1;
            // Stopping at another '<' leaves a lone one as text: in "a < <b>" the first is emitted
            // and the second still opens a tag.
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<')
                ++close;
            if (close < cps.size() && cps[close] == '>') {
                bool consumed = true;
                if (Matches(cps, i + 1, "color=")) {
                    if (auto c = ParseColor(cps, i + 7, close))
                        colors.push_back(*c);
                    else
                        consumed = false;
                } else if (close == i + 7 && Matches(cps, i + 1, "/color")) {
                    if (!colors.empty()) colors.pop_back();
                } else if (close == i + 2 && cps[i + 1] == 'b') {
                    ++boldDepth;
                } else if (close == i + 3 && Matches(cps, i + 1, "/b")) {
                    if (boldDepth > 0) --boldDepth;
                } else {
                    consumed = false;
                }
                if (consumed) {
                    // Lands on the '>', which the loop's own increment then steps over.
                    i = close;
                    continue;
                }
            }
        }
        Color c = base;
        // Only the innermost open colour counts, and its alpha scales the base alone: 0.5 on a
        // base of 0.5 gives 0.25, however deep the nesting.
        if (!colors.empty())
            c = {colors.back().r, colors.back().g, colors.back().b, colors.back().a * base.a};
        out.push_back({cps[i], c, bold || boldDepth > 0});
    }
}

} // namespace eng
