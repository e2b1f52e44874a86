/*
 * Checks the Unicode category of sample characters from the scripts and symbol blocks the text
 * uses, together with the yes-or-no tests built around it. One table gives the expected category
 * and whether the character is white space. The loop then compares CategoryOf, IsWhiteSpace,
 * IsLetter, IsPunctuation and IsSymbol with that row, so a single entry covers five functions.
 */
#include "engine/loc/Unicode.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

using Cat = UnicodeCategory;

struct CategoryCase {
    char32_t cp;
    Cat category;
    // Kept apart from the category because neither follows from the other: tab, line feed and
    // U+0085 are Other yet white space, while the zero-width space U+200B is Other and not white
    // space.
    bool whiteSpace;
};

TEST(Unicode, CategoriesOfTheScriptsWeShow) {
    // Code points that are invisible, combining or hard to tell apart in an editor are written as
    // hex numbers. Some entries lie above U+FFFF, so the lookup must take whole code points, not
    // 16-bit units. U+D7A3 is the last Hangul syllable and guards the end of that range.
    const CategoryCase cases[] = {
        // ASCII
        {U'A', Cat::Letter, false},
        {U'z', Cat::Letter, false},
        {U'7', Cat::Number, false},
        {U' ', Cat::Separator, true},
        {U'\t', Cat::Other, true},
        {U'\n', Cat::Other, true},
        {U'!', Cat::Punctuation, false},
        {U'_', Cat::Punctuation, false},
        {U'(', Cat::Punctuation, false},
        {U'$', Cat::Symbol, false},
        {U'+', Cat::Symbol, false},
        {U'^', Cat::Symbol, false},
        {U'~', Cat::Symbol, false},
        {U'|', Cat::Symbol, false},
        // Latin-1, Greek, Cyrillic, combining marks
        {0x00A0, Cat::Separator, true},
        {0x0085, Cat::Other, true},
        {U'é', Cat::Letter, false},
        {U'ß', Cat::Letter, false},
        {U'×', Cat::Symbol, false},
        {U'«', Cat::Punctuation, false},
        {U'·', Cat::Punctuation, false},
        {U'©', Cat::Symbol, false},
        {U'²', Cat::Number, false},
        {U'Ω', Cat::Letter, false},
        {U'Ж', Cat::Letter, false},
        {0x0301, Cat::Mark, false},
        // Hangul syllables and jamo
        {U'가', Cat::Letter, false},
        {0xD7A3, Cat::Letter, false},
        {0x1100, Cat::Letter, false},
        {U'ㄱ', Cat::Letter, false},
        {0xA960, Cat::Letter, false},
        // Kana, ideographs, CJK punctuation
        {U'あ', Cat::Letter, false},
        {U'ア', Cat::Letter, false},
        {U'ー', Cat::Letter, false},
        {U'・', Cat::Punctuation, false},
        {U'、', Cat::Punctuation, false},
        {U'。', Cat::Punctuation, false},
        {U'「', Cat::Punctuation, false},
        {0x3000, Cat::Separator, true},
        {U'漢', Cat::Letter, false},
        {0x20000, Cat::Letter, false},
        {U'〒', Cat::Symbol, false},
        // Fullwidth forms
        {U'！', Cat::Punctuation, false},
        {U'Ａ', Cat::Letter, false},
        {U'０', Cat::Number, false},
        {U'～', Cat::Symbol, false},
        {U'ｱ', Cat::Letter, false},
        // General punctuation and symbol blocks
        {U'…', Cat::Punctuation, false},
        {U'—', Cat::Punctuation, false},
        {U'“', Cat::Punctuation, false},
        {U'₩', Cat::Symbol, false},
        {U'→', Cat::Symbol, false},
        {U'★', Cat::Symbol, false},
        {U'⚡', Cat::Symbol, false},
        {U'✂', Cat::Symbol, false},
        {0x2028, Cat::Separator, true},
        {0x200B, Cat::Other, false},
        // Emoji and their components
        {0x1F600, Cat::Symbol, false},
        {0x1FA84, Cat::Symbol, false},
        {0x1F3FB, Cat::Symbol, false},
        {0x1F1F0, Cat::Symbol, false},
        {0xFE0F, Cat::Mark, false},
        {0x200D, Cat::Other, false},
        // Outside the tables
        {0xE000, Cat::Other, false},
        {0x10FFFF, Cat::Other, false},
    };
    for (const CategoryCase& c : cases) {
        // The cast lets fmt print the character as a number, padded to at least four digits: U'A'
        // is traced as U+0041 and the emoji as U+1F600.
        SCOPED_TRACE(fmt::format("U+{:04X}", static_cast<uint32_t>(c.cp)));
        EXPECT_EQ(Unicode::CategoryOf(c.cp), c.category);
        EXPECT_EQ(Unicode::IsWhiteSpace(c.cp), c.whiteSpace);
        // The expected answer is derived from the category column, so each entry of another
        // category also checks that the function says no.
        EXPECT_EQ(Unicode::IsLetter(c.cp), c.category == Cat::Letter);
        EXPECT_EQ(Unicode::IsPunctuation(c.cp), c.category == Cat::Punctuation);
        EXPECT_EQ(Unicode::IsSymbol(c.cp), c.category == Cat::Symbol);
    }
}

} // namespace
} // namespace eng
