/*
 * Checks the choice between two Korean particle forms according to how the preceding value ends.
 * The first two suites call the formatter directly, one varying the value and the other the option
 * list. The last two tests install it in a SmartFormatter and go through whole format strings,
 * covering both of its names and the failure path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/loc/SmartFormatter.h"
#include "frame/managers/KoJosaFormatter.h"

namespace {

struct ParticleCase {
    const char* value;
    const char* expected;
};

class ParticleTest : public ::testing::TestWithParam<ParticleCase> {};

// The first option is the form after a final consonant and the second the form for everything
// else.
TEST_P(ParticleTest, WritesTheFormFittingTheLastSyllable) {
    KoJosaFormatter formatter;
    std::string out;
    ASSERT_TRUE(formatter.TryFormat(eng::FormatValue(GetParam().value), "이,가", out));
    EXPECT_EQ(out, GetParam().expected);
}

// Unicode lays out Hangul syllables from U+AC00 in runs of 28, the first of each run having no
// final consonant. 곰 is U+ACF0, offset 240, and 240 mod 28 is 16, so it has a final and takes 이. 가
// has offset 0 and takes 가.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleTest,
                         ::testing::Values(ParticleCase{"곰", "이"},       // final consonant
                                           ParticleCase{"사과", "가"},     // vowel ending
                                           ParticleCase{"각", "이"},       // first syllable with a final
                                           ParticleCase{"가", "가"},       // U+AC00 itself has none
                                           ParticleCase{"힣", "이"},       // last syllable of the block
                                           ParticleCase{"물", "이"},       // ㄹ is a final like the others
                                           ParticleCase{"Apple", "가"},    // Latin letters
                                           ParticleCase{"Book", "가"},     // ... whatever they sound like
                                           ParticleCase{"3", "가"},        // digits
                                           ParticleCase{"10", "가"},       //
                                           ParticleCase{"ㄱ", "가"},       // a lone jamo is no syllable
                                           ParticleCase{"곰!?", "이"},     // trailing punctuation skipped
                                           ParticleCase{"곰  ", "이"},     // trailing blanks skipped
                                           ParticleCase{"곰 ★", "이"},     // trailing symbols skipped
                                           ParticleCase{"곰🐻", "이"},      // emoji are symbols
                                           ParticleCase{"사과(곰)", "이"}, // brackets are punctuation
                                           ParticleCase{"곰 사과", "가"},  // only the last word counts
                                           ParticleCase{"?!", "가"},       // nothing left: no final
                                           ParticleCase{"", ""}));         // empty value writes nothing

// The expected text is the whole output buffer, including the "x" it starts with.
struct OptionsCase {
    const char* options;
    bool handled;
    const char* expected;
};

class ParticleOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParticleOptionsTest, NeedsTwoNonEmptyForms) {
    KoJosaFormatter formatter;
    // The preset text shows that a handled call appends to the buffer and that a refused one
    // leaves it untouched.
    std::string out = "x";
    EXPECT_EQ(formatter.TryFormat(eng::FormatValue("곰"), GetParam().options, out), GetParam().handled);
    EXPECT_EQ(out, GetParam().expected);
}

// Blanks around a form are trimmed and empty pieces skipped before counting. ",,이,,가," still
// yields two forms and is handled, "이,," yields one and is refused, and a third form such as 도 is
// ignored.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleOptionsTest,
                         ::testing::Values(OptionsCase{"", false, "x"}, OptionsCase{"이", false, "x"},
                                           OptionsCase{"이,,", false, "x"}, OptionsCase{",가", false, "x"},
                                           OptionsCase{"이,가", true, "x이"},
                                           OptionsCase{" 이 , 가 ", true, "x이"},
                                           OptionsCase{",,이,,가,", true, "x이"},
                                           OptionsCase{"은,는,도", true, "x은"}));

TEST(KoJosaFormatter, AnswersToBothNames) {
    eng::SmartFormatter smart;
    // Ownership moves into the SmartFormatter, which needs no further registration to find the
    // formatter by either name.
    smart.AddFormatter(std::make_unique<KoJosaFormatter>());
    eng::FormatArgs args{eng::FormatValue("곰"), eng::FormatValue(7)};
    // The formatter writes the particle alone, so the value is placed by a plain {0} in front of
    // it.
    auto latin = smart.Format("{0}{0:josa(을,를)}", args);
    ASSERT_TRUE(latin) << latin.ErrorText();
    EXPECT_EQ(latin.Value(), "곰을");
    // The argument is an integer this time; it is judged by its digit, which has no final
    // consonant, so the second form is chosen.
    auto korean = smart.Format("{1}{1:조사(은,는)}", args);
    ASSERT_TRUE(korean) << korean.ErrorText();
    EXPECT_EQ(korean.Value(), "7는");
}

TEST(KoJosaFormatter, UnhandledOptionsFailTheFormat) {
    eng::SmartFormatter smart;
    smart.AddFormatter(std::make_unique<KoJosaFormatter>());
    // A single form makes the formatter decline, and that surfaces as a failed result instead of
    // text with the particle left out.
    EXPECT_FALSE(smart.Format("{0:josa(이)}", eng::FormatArgs{eng::FormatValue("곰")}));
}

} // namespace
