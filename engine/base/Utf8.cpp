/*
 * Decodes, measures, validates and converts UTF-8 text, and adds form encoding and small byte-wise
 * string helpers. Next is the one decoder: validation, counting, measuring and the conversion to
 * UTF-16 all step through it, so they agree on which bytes are malformed. Append is its
 * counterpart for encoding and replaces the values that Next would refuse. Nothing is kept between
 * calls; the caller carries the position.
 */
#include "engine/base/Utf8.h"

namespace eng {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
// A fixed ASCII set, so the result does not depend on the locale as isspace would.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// Every failure moves `pos` by one byte, so the bytes after a broken lead are tried again as
// leads: E2 41 gives U+FFFD and then 'A'. Each call therefore advances, and loops over the text
// end.
char32_t Utf8::Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length;
    char32_t cp;
    // The smallest value that needs this many bytes; anything below it is an overlong form. C0 80
    // assembles to 0, under 0x80, and is refused.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from F8 up, which starts no sequence.
        ++pos;
        return REPLACEMENT;
    }
    // Must come before the loop, which reads up to `length - 1` bytes past the lead without
    // checking the end.
    if (pos + length > text.size()) {
        ++pos;
        return REPLACEMENT;
    }
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(byte(pos + i))) {
            ++pos;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return REPLACEMENT;
    }
    pos += length;
    return cp;
}

bool Utf8::IsValid(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        char32_t cp = Next(text, pos);
        // A genuine U+FFFD takes three bytes; a replacement for a bad byte advances by one.
        if (cp == REPLACEMENT && pos - start != 3) return false;
    }
    return true;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

size_t Utf8::CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count)
        Next(text, pos);
    return count;
}

size_t Utf8::Utf16Length(std::string_view text) {
    size_t units = 0;
    // Counts as ToUtf16 would produce, malformed bytes included, without building the string.
    for (size_t pos = 0; pos < text.size();)
        units += Next(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::u16string Utf8::ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: one to three bytes become one unit, and four bytes become two.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = Next(text, pos);
        if (cp >= 0x10000) {
            // The remaining 20 bits split into two halves of ten. U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string Utf8::FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // The bound is tested before the next unit is read. A surrogate without its partner falls
        // to the else branch, where Append turns it into U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            Append(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            Append(out, unit);
        }
    }
    return out;
}

std::string FormUrlEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and `c >> 4` would index
        // outside HEX.
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
            c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Each field writes at least its '=', so a non-empty `out` means that a field came before,
        // even one with an empty key and value.
        if (!out.empty()) out += '&';
        out += FormUrlEncode(key);
        out += '=';
        out += FormUrlEncode(value);
    }
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    // Bytes from 0x80 up fall outside the range, so multi-byte UTF-8 sequences pass through
    // unchanged.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Decided by index, not by whether `out` is empty, so an empty first part keeps its
        // separator: "" and "a" joined by "," give ",a".
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

} // namespace eng
