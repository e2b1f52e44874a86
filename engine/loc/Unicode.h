#pragma once
/// Unicode general categories of code points, from built-in range tables (decode UTF-8 text with Utf8).
#include <cstdint>

namespace eng {

/// The major general categories (letter, mark, number, punctuation, symbol, separator, other).
enum class UnicodeCategory : uint8_t { Letter, Mark, Number, Punctuation, Symbol, Separator, Other };

/// Category tests for the scripts and blocks the game's texts use: Latin and Latin-1, Greek, Cyrillic, Hangul
/// syllables and jamo, kana, CJK ideographs, fullwidth forms, the common punctuation and symbol blocks and
/// emoji (symbols). Code points outside the tables are Other.
class Unicode {
public:
    static UnicodeCategory CategoryOf(char32_t cp);
    /// Separators plus the white-space controls (tab, line feed, vertical tab, form feed, carriage return,
    /// U+0085).
    static bool IsWhiteSpace(char32_t cp);
    static bool IsPunctuation(char32_t cp) { return CategoryOf(cp) == UnicodeCategory::Punctuation; }
    static bool IsSymbol(char32_t cp) { return CategoryOf(cp) == UnicodeCategory::Symbol; }
    static bool IsLetter(char32_t cp) { return CategoryOf(cp) == UnicodeCategory::Letter; }
};

} // namespace eng
