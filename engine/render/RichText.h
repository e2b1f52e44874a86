#pragma once
/// UTF-8 text with `<color=#RRGGBB[AA]>…</color>` and `<b>…</b>` tags turned into styled code points.
#include "engine/base/Math.h"

#include <string_view>
#include <vector>

namespace eng {

struct StyledChar {
    char32_t codepoint = 0;
    Color color;
    bool bold = false;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

/// Styles every code point of the text. With rich off, tags are plain text. Unclosed tags run to the end,
/// closing tags with nothing open are dropped, and any other tag (or a malformed colour) shows as written.
/// A tag colour replaces the base colour; its alpha multiplies the base alpha.
void ParseRichText(std::string_view text, Color base, bool bold, bool rich, std::vector<StyledChar>& out);

} // namespace eng
