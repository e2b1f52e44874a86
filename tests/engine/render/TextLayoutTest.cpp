/*
 * Lays out short texts with the real system fonts and checks the lines, characters and glyph quads
 * that come back. The fixture opens one FontLibrary for the whole suite, and each test passes text
 * and settings through Build, then reads the finished TextLayout. Lines refer to ranges of
 * characters, and visible characters and glyphs refer to each other by index, so the tests can
 * follow one from the other. Expected sizes are mostly computed from the advances and metrics of
 * the loaded fonts instead of being fixed pixel counts. The UTF-8 decoding test at the end stands
 * apart and needs no fonts.
 */
#include "engine/render/TextLayout.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace eng {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Opening the fonts once serves all tests of the suite. The outcome is stored instead of
    // asserted here, so that SetUp can report it for each test.
    static void SetUpTestSuite() {
        fonts = new FontLibrary();
        fontsOk = fonts->OpenDefaults();
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on fonts that did
    // not open.
    void SetUp() override { ASSERT_TRUE(fontsOk) << "system fonts missing (fonts-nanum)"; }

    TextLayout Build(std::string_view text, TextSettings s) {
        TextLayout layout;
        layout.Build(*fonts, text, s);
        return layout;
    }
    static TextSettings Box(float w, float h, int size = 32) {
        TextSettings s;
        s.boxSize = {w, h};
        s.fontSize = size;
        return s;
    }
    // A line stores only a first index and a count into Chars(), so the text is gathered from
    // there. Line-ending newlines and trailing spaces are part of the range and therefore appear
    // in the expected strings. The line index is not checked.
    static std::u32string LineText(const TextLayout& layout, int line) {
        std::u32string out;
        const TextLine& l = layout.Lines()[line];
        for (int i = l.firstChar; i < l.firstChar + l.charCount; ++i)
            out += layout.Chars()[i].codepoint;
        return out;
    }
    static std::vector<std::u32string> AllLines(const TextLayout& layout) {
        std::vector<std::u32string> out;
        for (int i = 0; i < int(layout.Lines().size()); ++i)
            out.push_back(LineText(layout, i));
        return out;
    }
    // Resolves the face first, because a character missing from the default face is measured in
    // its fallback: the advance of 们 comes from the CJK face.
    float Advance(char32_t cp, int size = 32) {
        FontFace face = fonts->Resolve(fonts->DefaultFace(), cp);
        return fonts->Glyph(face, size, cp).advance;
    }

    static inline FontLibrary* fonts = nullptr;
    static inline bool fontsOk = false;
};

TEST_F(TextLayoutTest, MissingFontIsAClearError) {
    // The capture must exist before the failing Open, or the message would be logged before
    // anything listens.
    LogCapture log;
    EXPECT_EQ(fonts->Open("NanumImaginary.ttf"), NO_FONT);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("Font 'NanumImaginary.ttf' not found"));
    EXPECT_TRUE(log.Contains("fonts-nanum"));
}

TEST_F(TextLayoutTest, FallbackPerGlyph) {
    FontFace nanum = fonts->Find(FontLibrary::NANUM_REGULAR);
    FontFace cjk = fonts->Find(FontLibrary::CJK);
    FontFace emoji = fonts->Find(FontLibrary::EMOJI);
    ASSERT_NE(cjk, NO_FONT);
    ASSERT_NE(emoji, NO_FONT);
    EXPECT_EQ(fonts->DefaultFace(), nanum);
    EXPECT_EQ(fonts->Resolve(nanum, U'A'), nanum);
    EXPECT_EQ(fonts->Resolve(nanum, U'한'), nanum);
    EXPECT_EQ(fonts->Resolve(nanum, U'们'), cjk); // simplified Chinese is not in Nanum
    EXPECT_EQ(fonts->Resolve(nanum, U'😀'), emoji);
    EXPECT_TRUE(fonts->IsColor(emoji));
    // The emoji strike is scaled to the asked size.
    EXPECT_NEAR(fonts->Glyph(emoji, 109, U'😀').advance / 2, fonts->Glyph(emoji, 54, U'😀').advance, 1.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    struct Case {
        TextAnchor anchor;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        TextSettings s = Box(300, 200);
        s.alignment = c.anchor;
        TextLayout layout = Build("Hi", s);
        Rect b = layout.TextBounds();
        ASSERT_GT(b.w, 0);
        // The anchor shares out the free space, with y growing upwards. For a block 40 high in the
        // 200 high box, the upper row expects y = 160, the middle row 80 and the lower row 0.
        float expectX = c.column == 0 ? 0 : c.column == 1 ? (300 - b.w) / 2 : 300 - b.w;
        float expectY = c.row == 0 ? 200 - b.h : c.row == 1 ? (200 - b.h) / 2 : 0;
        EXPECT_NEAR(b.x, expectX, 1.0f);
        EXPECT_NEAR(b.y, expectY, 1.0f);
        // The glyph ink lies inside the text block.
        for (const GlyphQuad& g : layout.Glyphs()) {
            EXPECT_GE(g.rect.x, b.x - 1);
            EXPECT_LE(g.rect.YMax(), b.YMax() + 1);
        }
    }
}

TEST_F(TextLayoutTest, LatinWrapsAtSpaces) {
    TextSettings noWrap = Box(1000, 500);
    noWrap.wrap = false;
    // Measured without wrapping, so that the box below can be made just 2 pixels wider: "hello
    // world" fits on a line and "again" has to move down.
    float helloWorld = Build("hello world", noWrap).PreferredWidth();
    TextSettings s = Box(helloWorld + 2, 500);
    TextLayout layout = Build("hello world again", s);
    EXPECT_EQ(AllLines(layout), (std::vector<std::u32string>{U"hello world ", U"again"}));
    // The space at the break stays among the line's characters but does not count towards its
    // width, so "hello world " is as wide as "hello world".
    EXPECT_NEAR(layout.Lines()[0].width, helloWorld, 0.01f);
    // The preferred width ignores the wrapping: the two-line layout reports the width the whole
    // text would have on one line.
    EXPECT_NEAR(layout.PreferredWidth(), Build("hello world again", noWrap).PreferredWidth(), 0.01f);

    // The same narrow box with wrapping off keeps the text on a single line that runs past the
    // edge.
    noWrap.boxSize = {helloWorld + 2, 500};
    EXPECT_EQ(Build("hello world again", noWrap).Lines().size(), 1u);
}

TEST_F(TextLayoutTest, LongWordBreaksBetweenLetters) {
    // Room for four letters and one spare pixel against rounding. A fifth letter would need
    // another full advance, so ten letters split into 4, 4 and 2.
    float w = 4 * Advance(U'a') + 1;
    TextLayout layout = Build("aaaaaaaaaa", Box(w, 500));
    EXPECT_EQ(AllLines(layout), (std::vector<std::u32string>{U"aaaa", U"aaaa", U"aa"}));
    for (const TextLine& l : layout.Lines())
        EXPECT_LE(l.width, w);
}

TEST_F(TextLayoutTest, KoreanAndCjkWrapAtAnyCharacter) {
    struct Case {
        const char* text;
        // Its advance sets the box to three characters plus a pixel. This relies on the other full
        // characters of the row being as wide as the sample.
        char32_t sample;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"가나다라마바사", U'가', {U"가나다", U"라마바", U"사"}},
        {"これはテストです", U'こ', {U"これは", U"テスト", U"です"}},
        {"们说这们说这们", U'们', {U"们说这", U"们说这", U"们"}}, // from the CJK face
        // Closing punctuation never starts a line: the last syllable moves down with it.
        {"가나다.", U'가', {U"가나", U"다."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = Build(c.text, Box(3 * Advance(c.sample) + 1, 500));
        EXPECT_EQ(AllLines(layout), c.lines);
    }
}

TEST_F(TextLayoutTest, KoreanWithSpacesAndLatinMix) {
    float syllable = Advance(U'가');
    // Room for three Latin letters, a space and two syllables. The line breaks inside the Korean
    // word, after 나, instead of going back to the space, which would have left only "abc " on the
    // first line.
    TextLayout layout = Build("abc 가나다라", Box(Advance(U'a') * 3 + Advance(U' ') + syllable * 2 + 1, 500));
    EXPECT_EQ(AllLines(layout), (std::vector<std::u32string>{U"abc 가나", U"다라"}));
}

TEST_F(TextLayoutTest, LineBreaksInTheText) {
    // A newline belongs to the line it ends. A final newline opens one more, empty line, while an
    // empty text has no lines at all.
    EXPECT_EQ(AllLines(Build("a\nb", Box(500, 500))), (std::vector<std::u32string>{U"a\n", U"b"}));
    EXPECT_EQ(AllLines(Build("a\n", Box(500, 500))), (std::vector<std::u32string>{U"a\n", U""}));
    EXPECT_TRUE(Build("", Box(500, 500)).Lines().empty());
}

TEST_F(TextLayoutTest, TruncateDropsLinesThatDoNotFit) {
    FontMetrics fm = fonts->Metrics(fonts->DefaultFace(), 32);
    // The first line takes the full font height and each further one adds a line skip, so two
    // lines fit with 2 pixels to spare and a third does not.
    TextSettings s = Box(500, fm.Height() + fm.lineSkip + 2);
    s.verticalOverflow = VerticalOverflow::Truncate;
    TextLayout layout = Build("one\ntwo\nthree\nfour", s);
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_TRUE(layout.Truncated());
    // Truncation drops lines, not characters: 3 + 1 + 3 + 1 + 5 + 1 + 4 = 18 remain. The first
    // eight, "one\ntwo\n", belong to the kept lines; those from index 8 on lose their line and
    // visibility.
    EXPECT_EQ(layout.Chars().size(), 18u);
    for (const CharInfo& c : layout.Chars()) {
        if (c.index >= 8) {
            EXPECT_FALSE(c.visible);
            EXPECT_EQ(c.line, -1);
        }
    }
    // Three letters each from "one" and "two"; newlines produce no glyph.
    EXPECT_EQ(layout.Glyphs().size(), 6u);
    // The preferred height still covers all four lines, so a caller can learn how much room the
    // full text needs.
    EXPECT_NEAR(layout.PreferredHeight(), fm.Height() + 3 * fm.lineSkip, 0.01f);

    s.verticalOverflow = VerticalOverflow::Overflow;
    TextLayout all = Build("one\ntwo\nthree\nfour", s);
    EXPECT_EQ(all.Lines().size(), 4u);
    EXPECT_FALSE(all.Truncated());
    EXPECT_LT(all.TextBounds().y, 0); // runs below the box
}

TEST_F(TextLayoutTest, LineSpacingScalesTheLineAdvance) {
    FontMetrics fm = fonts->Metrics(fonts->DefaultFace(), 32);
    TextSettings s = Box(500, 500);
    s.lineSpacing = 2;
    TextLayout layout = Build("a\nb", s);
    ASSERT_EQ(layout.Lines().size(), 2u);
    // Baselines are measured upwards, so the first line has the larger value and the difference is
    // positive.
    EXPECT_NEAR(layout.Lines()[0].baseline - layout.Lines()[1].baseline, 2 * fm.lineSkip, 1.0f);
    // The spacing factor works only between lines: the first baseline stays one ascent below the
    // top of the 500 high box.
    EXPECT_NEAR(layout.Lines()[0].baseline, 500 - fm.ascent, 1.0f);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    // Independent check of the automatic choice: lays the text out at one fixed size and compares
    // both the total height and the widest line with the box, allowing half a pixel. The settings
    // come in by value, so switching autoSize off here leaves the caller's copy alone.
    auto fits = [&](std::string_view text, TextSettings s, int size) {
        s.autoSize = false;
        s.fontSize = size;
        TextLayout l = Build(text, s);
        float widest = 0;
        for (const TextLine& line : l.Lines())
            widest = std::max(widest, line.width);
        return l.PreferredHeight() <= s.boxSize.y + 0.5f && widest <= s.boxSize.x + 0.5f;
    };
    struct Case {
        const char* text;
        Vec2 box;
        bool wrap;
    };
    const Case cases[] = {
        {"Hello", {200, 50}, true},
        {"Hello world, this wraps", {200, 120}, true},
        {"한국어 문장이 길게 이어집니다", {150, 200}, true},
        {"no wrap at all here", {150, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s = Box(c.box.x, c.box.y);
        s.wrap = c.wrap;
        s.autoSize = true;
        s.minSize = 8;
        s.maxSize = 120;
        TextLayout layout = Build(c.text, s);
        int size = layout.FontSize();
        // Staying strictly between the limits shows that the box decided the size. At 120 the size
        // + 1 check below would test a size the search may not choose.
        EXPECT_GT(size, 8);
        EXPECT_LT(size, 120);
        EXPECT_TRUE(fits(c.text, s, size));
        // Together with the line above this pins the result: the chosen size fits and the next
        // whole size does not.
        EXPECT_FALSE(fits(c.text, s, size + 1));
        for (const GlyphQuad& g : layout.Glyphs())
            EXPECT_EQ(g.pixelSize, size);
    }

    TextSettings tiny = Box(5, 5);
    tiny.autoSize = true;
    tiny.minSize = 12;
    tiny.maxSize = 40;
    // When even the smallest size is too big for the box, minSize is used and the text overflows.
    EXPECT_EQ(Build("Too long to fit", tiny).FontSize(), 12);
    TextSettings roomy = Box(2000, 2000);
    roomy.autoSize = true;
    roomy.minSize = 12;
    roomy.maxSize = 40;
    // With room to spare the size stops at maxSize instead of growing to fill the box.
    EXPECT_EQ(Build("Fits", roomy).FontSize(), 40);
}

TEST_F(TextLayoutTest, RichTextColours) {
    const Color base(1, 1, 1, 0.8f);
    const Color red(1, 0, 0, 0.8f);
    struct Case {
        const char* text;
        std::u32string shown;
        // Spaces have no glyph and so no entry: "a < b > c" shows nine characters but lists five
        // colours.
        std::vector<Color> colors; // per visible glyph
    };
    const Color green(0, 1, 0, 0.8f);
    // A tag's colour replaces the base colour, but its alpha is multiplied by the base alpha: 80
    // in hex is 128, giving 0.8 * 128 / 255, about 0.4. Closing a nested tag returns to the
    // enclosing colour, and a stray closing tag vanishes without effect. Unknown tags and
    // unreadable colour values stay in the text as ordinary characters.
    const Case cases[] = {
        {"<color=#FF0000>ab</color>c", U"abc", {red, red, base}},
        {"<color=#00FF0080>a</color>", U"a", {Color(0, 1, 0, 0.8f * 128 / 255.0f)}},
        {"<color=#00ff00>a<color=#FF0000>b</color>c", U"abc", {green, red, green}},
        {"<color=#00FF00>unclosed", U"unclosed", std::vector<Color>(8, green)},
        {"x</color>y", U"xy", {base, base}},
        {"<size=20>a", U"<size=20>a", std::vector<Color>(10, base)},
        {"<color=#12>a", U"<color=#12>a", std::vector<Color>(12, base)},
        {"<color=red>a</color>b", U"ab", {red, base}},
        {"<color=mauve>a", U"<color=mauve>a", std::vector<Color>(14, base)},
        {"a < b > c", U"a < b > c", std::vector<Color>(5, base)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s = Box(2000, 100);
        s.color = base;
        TextLayout layout = Build(c.text, s);
        std::u32string shown;
        for (const CharInfo& ch : layout.Chars())
            shown += ch.codepoint;
        EXPECT_EQ(shown, c.shown);
        // Fatal on a mismatch, since the loop below indexes the glyphs by the expected count.
        ASSERT_EQ(layout.Glyphs().size(), c.colors.size());
        for (size_t i = 0; i < c.colors.size(); ++i) {
            const Color& got = layout.Glyphs()[i].color;
            EXPECT_NEAR(got.r, c.colors[i].r, 1e-3f);
            EXPECT_NEAR(got.g, c.colors[i].g, 1e-3f);
            EXPECT_NEAR(got.b, c.colors[i].b, 1e-3f);
            EXPECT_NEAR(got.a, c.colors[i].a, 1e-3f);
        }
    }
}

TEST_F(TextLayoutTest, RichTextCanBeOff) {
    TextSettings s = Box(2000, 100);
    s.richText = false;
    // With rich text off the tags are plain characters: 15 for the opening tag, 1 for the letter
    // and 8 for the closing tag.
    EXPECT_EQ(Build("<color=#FF0000>a</color>", s).Chars().size(), 24u);
}

TEST_F(TextLayoutTest, BoldTagSwitchesToTheBoldFace) {
    FontFace bold = fonts->Find(FontLibrary::NANUM_BOLD);
    ASSERT_NE(bold, NO_FONT);
    // The tags leave no glyphs behind, so glyphs 0, 1 and 2 are a, b and c.
    TextLayout layout = Build("a<b>b</b>c", Box(500, 100));
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    EXPECT_EQ(layout.Glyphs()[0].face, fonts->DefaultFace());
    EXPECT_EQ(layout.Glyphs()[1].face, bold);
    EXPECT_EQ(layout.Glyphs()[2].face, fonts->DefaultFace());
}

TEST_F(TextLayoutTest, PerCharacterInfo) {
    TextLayout layout = Build("a b\n한", Box(500, 200));
    const auto& chars = layout.Chars();
    ASSERT_EQ(chars.size(), 5u);
    // The space and the newline are invisible and have no glyph, yet they keep their line number,
    // unlike characters cut off by truncation, whose line is -1.
    const bool visible[] = {true, false, true, false, true};
    const int lines[] = {0, 0, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chars[i].index, i);
        EXPECT_EQ(chars[i].visible, visible[i]) << i;
        EXPECT_EQ(chars[i].line, lines[i]) << i;
        if (visible[i]) {
            ASSERT_GE(chars[i].glyph, 0);
            // The link must hold both ways. Glyph and character indices drift apart after the
            // space: character 2 owns glyph 1.
            EXPECT_EQ(layout.Glyphs()[chars[i].glyph].charIndex, i);
        } else {
            EXPECT_EQ(chars[i].glyph, -1);
        }
    }
    EXPECT_EQ(layout.Glyphs().size(), 3u);
    EXPECT_LT(chars[0].origin.x, chars[1].origin.x);
    EXPECT_LT(chars[1].origin.x, chars[2].origin.x);
    EXPECT_EQ(chars[0].origin.y, chars[2].origin.y);
    EXPECT_LT(chars[4].origin.y, chars[0].origin.y);
}

TEST_F(TextLayoutTest, EmojiKeepTheirColours) {
    TextSettings s = Box(500, 200);
    s.color = Color(1, 0, 0, 0.5f);
    TextLayout layout = Build("a😀", s);
    ASSERT_EQ(layout.Glyphs().size(), 2u);
    EXPECT_EQ(layout.Glyphs()[0].color, s.color);
    // An emoji takes only the alpha of the text colour. Its colour part stays white, so the red
    // setting does not tint it.
    EXPECT_EQ(layout.Glyphs()[1].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(layout.Glyphs()[1].face, fonts->Find(FontLibrary::EMOJI));
}

TEST(Utf8, Decoding) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Malformed input yields one U+FFFD for each rejected byte, and decoding resumes at the next
    // byte, so the b after the bad FF survives. That b sits in its own literal because a hex
    // escape would otherwise swallow it as another digit.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xED\x95\x9C", U"한"},
        {"\xF0\x9F\x98\x80", U"😀"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xE2\x82", U"\uFFFD\uFFFD"},           // cut short
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.bytes;
    }
}

} // namespace
} // namespace eng
