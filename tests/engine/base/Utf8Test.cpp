/*
 * Pins down the text helpers with fixed inputs and expected bytes: UTF-8 validation, decoding and
 * encoding, conversion to and from UTF-16, form encoding, and small string utilities. The helpers
 * are free or static functions that keep no state between these checks, so the tests can run in
 * any order. Bad input is expected to give false from the validator but U+FFFD from the
 * converters, so callers get usable text without checking first.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Utf8, Validation) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The NUL case passes its length, 6, because a string built from the bare literal would end at
    // the NUL and test just "nul".
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"한국어", true},
        {"emoji \xF0\x9F\x8D\x8E", true},
        {"\xEF\xBF\xBD", true},          // U+FFFD itself
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {"\x80", false},                 // lone continuation
        {"\xC3", false},                 // cut short
        {"\xC0\xAF", false},             // overlong '/'
        {"\xE0\x80\xAF", false},         // overlong
        {"\xED\xA0\x80", false},         // surrogate U+D800
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false}, // five-byte form
        {"ok\xE2\x82", false},           // truncated at the end
        {std::string("nul\0ok", 6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid);
    }
}

TEST(Utf8, CodePointsAndUtf16Units) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x8E"; // a é € 🍎
    std::u32string points;
    for (char32_t c : Utf8::CodePoints(text))
        points += c;
    EXPECT_EQ(points, U"a\u00E9\u20AC\U0001F34E");
    // The text is 1 + 2 + 3 + 4 = 10 bytes long but holds four code points.
    EXPECT_EQ(Utf8::CodePointCount(text), 4u);
    // U+1F34E lies above U+FFFF and takes a surrogate pair, so the units are 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(Utf8::Utf16Length(text), 5u);
    EXPECT_EQ(Utf8::ToUtf16(text), u"a\u00E9\u20AC\U0001F34E");
    EXPECT_EQ(Utf8::FromUtf16(Utf8::ToUtf16(text)), text);

    // Malformed bytes decode one at a time as U+FFFD.
    std::u32string bad;
    for (char32_t c : Utf8::CodePoints("x\xC3y\x80"))
        bad += c;
    EXPECT_EQ(bad, U"x\uFFFDy\uFFFD");
    // Both bytes of the cut-off sequence decode to their own U+FFFD, one unit apiece.
    EXPECT_EQ(Utf8::Utf16Length("\xF0\x9F"), 2u);

    // Unpaired surrogates from UTF-16 become U+FFFD.
    std::u16string lone = u"a";
    lone += char16_t(0xD800);
    lone += u'b';
    lone += char16_t(0xDC00);
    // The literal is split because a hex escape takes in all hex digits that follow, and 'b' is
    // one.
    EXPECT_EQ(Utf8::FromUtf16(lone), "a\xEF\xBF\xBD"
                                     "b\xEF\xBF\xBD");
}

TEST(Utf8, AppendEncodes) {
    std::string out;
    for (char32_t c : {char32_t(0x24), char32_t(0xA2), char32_t(0x20AC), char32_t(0x10348), char32_t(0xD800),
                       char32_t(0x110000)})
        Utf8::Append(out, c);
    // The first four values take one, two, three and four bytes; the surrogate and the value above
    // U+10FFFF both become EF BF BD.
    EXPECT_EQ(out, "\x24\xC2\xA2\xE2\x82\xAC\xF0\x90\x8D\x88\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(FormUrlEncode, EncodesBytesTheFormWay) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09*-._", "AZaz09*-._"},
        {"a b", "a+b"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
        {"~!'()/?#%", "%7E%21%27%28%29%2F%3F%23%25"},
        {"한", "%ED%95%9C"},
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormUrlEncode(c.text), c.encoded);
    }
    EXPECT_EQ(FormUrlEncode({{"event name", "level up"}, {"v", "1&2"}}), "event+name=level+up&v=1%262");
    // The type is spelled out because a bare {} would not say whether an empty text or an empty
    // list is meant.
    EXPECT_EQ(FormUrlEncode(std::vector<std::pair<std::string, std::string>>{}), "");
}

TEST(StringHelpers, CaseSplitTrimJoin) {
    EXPECT_EQ(ToLowerAscii("MiXeD 123 Ä"), "mixed 123 Ä");
    EXPECT_EQ(ToUpperAscii("zh-tw é"), "ZH-TW é");

    EXPECT_EQ(Split("a,b,c", ','), (std::vector<std::string>{"a", "b", "c"}));
    // The parts number one more than the separators: three commas give four parts, and empty ones
    // are kept.
    EXPECT_EQ(Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("abc", ','), (std::vector<std::string>{"abc"}));

    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");

    EXPECT_EQ(Join({"1", "2", "3"}, "_"), "1_2_3");
    EXPECT_EQ(Join({}, ", "), "");
    EXPECT_EQ(Join({"solo"}, ", "), "solo");
    EXPECT_EQ(Join(Split("g_v_x", '_'), "_"), "g_v_x");
}

} // namespace
} // namespace eng
