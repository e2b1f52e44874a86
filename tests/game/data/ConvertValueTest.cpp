/*
 * Runs cell text from data tables through converters for numbers, arrays, pairs, enumerations and
 * rewards, and compares the value that comes back. Bad input yields a fallback value, so many
 * tests also count the logged error lines: the log is what tells a real 0 from a failed one. A log
 * capture covers the scope it lives in, so a test that counts errors opens one around just the
 * calls it measures. Further tests fix how floats are printed, which type the CSV reader stores
 * for a cell, and how a reward item splits its item text into group and value.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "data/ConvertValue.h"
#include "data/CSVReader.h"
#include "data/ItemType.h"
#include "engine/base/Log.h"
#include "frame/types/RewardType.h"
#include "frame/utilities/NumberText.h"
#include "tests/game/data/DataPrinters.h"

namespace {

/// Runs f under a log capture and reports how many error lines it wrote.
template <class F> int ErrorsDuring(F&& f) {
    eng::LogCapture capture;
    f();
    return static_cast<int>(capture.Errors().size());
}

// Sends the same cell through five converters, so a row shows where their ranges part. 40000 fits
// 32 bits but is above 32767, so ToShort gives 0 and not a wrapped number.
TEST(ConvertValue, NumberRule) {
    struct Case {
        // A CsvValue and not plain text, because the last two rows hold cells that are already
        // typed as an int and a float.
        CsvValue text;
        int32_t toInt;
        int64_t toLong;
        uint32_t toUInt;
        int16_t toShort;
        // The fallback of -1 keeps a bad or blank cell apart from a real zero: "-0" gives 0 here
        // while "" gives -1.
        int32_t toMinor;
    };
    // Malformed text gives 0 (-1 for ToMinorInt); a negative number is malformed for ToUInt.
    const Case cases[] = {
        {"1,000", 1000, 1000, 1000, 1000, 1000},
        {"1,0", 10, 10, 10, 10, 10},
        {" 42 ", 42, 42, 42, 42, 42},
        {"\t+7\r", 7, 7, 7, 7, 7},
        {"-12", -12, -12, 0, -12, -12},
        {"-0", 0, 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0, -1},
        {"", 0, 0, 0, 0, -1},
        {"40000", 40000, 40000, 40000, 0, 40000},
        {"2147483648", 0, 2147483648LL, 2147483648U, 0, -1},
        {"4294967296", 0, 4294967296LL, 0, 0, -1},
        {"-9223372036854775808", 0, INT64_MIN, 0, 0, -1},
        {"9223372036854775808", 0, 0, 0, 0, -1},
        {"1.5", 0, 0, 0, 0, -1},
        {"1e3", 0, 0, 0, 0, -1},
        {"0x10", 0, 0, 0, 0, -1},
        {"1 2", 0, 0, 0, 0, -1},
        {"--1", 0, 0, 0, 0, -1},
        {CsvValue(int32_t(5)), 5, 5, 5, 5, 5},
        {CsvValue(-1.5f), 0, 0, 0, 0, -1},
    };
    // Commas are dropped wherever they stand, so "1,0" is 10, but blanks are accepted at the ends
    // alone: " 42 " passes and "1 2" fails. A number out of range counts as malformed: 2147483648
    // is one past the int32_t limit, so ToInt gives 0 while ToUInt still takes it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.Text());
        EXPECT_EQ(ConvertValue::ToInt(c.text), c.toInt);
        EXPECT_EQ(ConvertValue::ToLong(c.text), c.toLong);
        EXPECT_EQ(ConvertValue::ToUInt(c.text), c.toUInt);
        EXPECT_EQ(ConvertValue::ToShort(c.text), c.toShort);
        EXPECT_EQ(ConvertValue::ToMinorInt(c.text), c.toMinor);
    }
}

// Results are compared as decimal text because the first one has 30 digits, far past the 19 of
// int64_t. The text comes back normalised, with no commas, blanks or plus sign.
TEST(ConvertValue, BigIntegersHaveNoWidthLimit) {
    const std::pair<CsvValue, const char*> cases[] = {
        {"123,456,789,012,345,678,901,234,567,890", "123456789012345678901234567890"},
        {" -99999999999999999999999 ", "-99999999999999999999999"},
        {"+7", "7"},
        {CsvValue(int32_t(-5)), "-5"},
        {"1.5", "0"},
        {"--1", "0"},
        {"", "0"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.Text());
        EXPECT_EQ(ConvertValue::ToBigInt(text).get_str(), expected);
    }
}

TEST(ConvertValue, MalformedNonBlankTextIsLoggedBlankTextIsNot) {
    eng::LogCapture capture;
    EXPECT_EQ(ConvertValue::ToInt("abc"), 0);
    // The whole message is matched, including the converter's name and the raw text in quotes, so
    // a change of wording in the converter has to be made here too.
    EXPECT_TRUE(capture.ContainsExact("[ConvertValue] ToInt: invalid value 'abc'"));
    EXPECT_EQ(ConvertValue::ToUInt("-5"), 0u);
    EXPECT_TRUE(capture.ContainsExact("[ConvertValue] ToUInt: invalid value '-5'"));
    EXPECT_EQ(ConvertValue::ToMinorInt("x"), -1);
    EXPECT_TRUE(capture.ContainsExact("[ConvertValue] ToMinorInt: invalid value 'x'"));
    // Drops the three messages above; otherwise the check for an empty log at the end would fail.
    capture.Clear();
    EXPECT_EQ(ConvertValue::ToInt(""), 0);
    EXPECT_EQ(ConvertValue::ToInt("  "), 0);
    EXPECT_EQ(ConvertValue::ToMinorInt(""), -1);
    // Looks at all lines and not just the errors, so blank text may not leave a warning either,
    // even where it gives -1.
    EXPECT_TRUE(capture.Lines().empty());
}

// Value and logging are checked apart, since "abc" and "" both give 0 but just the first is an
// error. Unlike the integer converters, a number too large is not malformed: "1e50" becomes
// infinity without a message. The word "Infinity" is accepted, "inf" is not.
TEST(ConvertValue, FloatRule) {
    struct Case {
        const char* text;
        float expected;
        bool logged;
    };
    const Case cases[] = {
        {"1.5", 1.5f, false},
        {"1,234.5", 1234.5f, false},
        {"-2.5e3", -2500.0f, false},
        {" .5 ", 0.5f, false},
        {"5.", 5.0f, false},
        {"1E-2", 0.01f, false},
        {"abc", 0.0f, true},
        {"0x10", 0.0f, true},
        {"inf", 0.0f, true},
        {"1e", 0.0f, true},
        {"", 0.0f, false},
        {"1e50", std::numeric_limits<float>::infinity(), false},
        {"Infinity", std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared outside the lambda because ErrorsDuring hands back the error count alone; the
        // converted value has to leave through the captured reference.
        float value = 0;
        EXPECT_EQ(ErrorsDuring([&] { value = ConvertValue::ToFloat(c.text); }), c.logged ? 1 : 0);
        EXPECT_EQ(value, c.expected);
    }
    // NaN differs from itself, so it would fail the equality check of the table and needs its own
    // test.
    EXPECT_TRUE(std::isnan(ConvertValue::ToFloat("NaN")));
}

// A float is printed with the fewest digits that still identify it: a third needs eight, the
// smallest denormal just one. The exponent form starts below 0.0001 and, at the upper end,
// somewhere above 1e8 and no later than 1e9, with at least two exponent digits.
TEST(NumberText, FloatsPrintInTheShortestGeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.5f, "1.5"},
        {-1.5f, "-1.5"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {123456789012.0f, "1.2345679E+11"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    // Comparing text lets the table hold NaN and tell -0 from 0, which a comparison of the float
    // values could not do.
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::FormatFloat(c.value), c.text) << c.text;
}

// Whole numbers that fit 32 bits become ints, which loses leading zeros: "007" is stored as 7. A
// comma keeps the cell as text, so "1,000" is stored as the text "1000". Cells that are not
// numbers, such as "[1,2]" and ",5", keep their commas, which the array converters need as
// separators.
TEST(CSVReader, CellsAreTypedAsTheReaderStoresThem) {
    struct Case {
        const char* cell;
        CsvValue expected;
    };
    // Plain positive floats stay text (without their commas); negative or exponent-printed ones become
    // floats.
    const Case cases[] = {
        {"5", CsvValue(int32_t(5))},   {" 5 ", CsvValue(int32_t(5))},
        {"007", CsvValue(int32_t(7))}, {"1,000", CsvValue("1000")},
        {"1,2,3", CsvValue("123")},    {"1.50", CsvValue("1.50")},
        {"1e10", CsvValue("1e10")},    {"123456789012", CsvValue("123456789012")},
        {"-1.5", CsvValue(-1.5f)},     {"-123456789012", CsvValue(-123456789012.0f)},
        {"abc", CsvValue("abc")},      {"", CsvValue("")},
        {"[1,2]", CsvValue("[1,2]")},  {",5", CsvValue(",5")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVReader::TypedValue(c.cell), c.expected) << c.cell;
    // A float cell converts like its own text: the negative big number no longer reads as a long.
    EXPECT_EQ(ConvertValue::ToLong(CSVReader::TypedValue("-123456789012")), 0);
    // The positive number is too large for an int and stays text, so its twelve digits survive.
    EXPECT_EQ(ConvertValue::ToLong(CSVReader::TypedValue("123456789012")), 123456789012LL);
}

// Brackets are dropped, nested ones too, and the rest is split at commas. An empty part still
// counts as an element, so positions hold: "[1,,3]" gives 1, 0, 3. Text with nothing left after
// the brackets gives no elements. Since the comma separates here, "1,000" would read as the two
// numbers 1 and 0.
TEST(ConvertValue, ArrayRule) {
    EXPECT_EQ(ConvertValue::ToIntArray("[]"), std::vector<int32_t>{});
    EXPECT_EQ(ConvertValue::ToIntArray(""), std::vector<int32_t>{});
    EXPECT_EQ(ConvertValue::ToIntArray("[1,,3]"), (std::vector<int32_t>{1, 0, 3}));
    // A single blank is enough to make one part, which then reads as 0; compare "[]" above.
    EXPECT_EQ(ConvertValue::ToIntArray("[ ]"), std::vector<int32_t>{0});
    EXPECT_EQ(ConvertValue::ToIntArray("1,2,3"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(ConvertValue::ToIntArray("[[1],2]"), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ConvertValue::ToIntArray(CsvValue(int32_t(7))), std::vector<int32_t>{7});
    EXPECT_EQ(ConvertValue::ToShortArray("[2025,3,1]"), (std::vector<int16_t>{2025, 3, 1}));
    EXPECT_EQ(ConvertValue::ToFloatArray("[1.5,2]"), (std::vector<float>{1.5f, 2.0f}));
    // String parts are not trimmed: the blank after the comma stays in " 102_1". Number parts lose
    // theirs on conversion.
    EXPECT_EQ(ConvertValue::ToStringArray("[101_1, 102_1]"), (std::vector<std::string>{"101_1", " 102_1"}));
    EXPECT_EQ(ConvertValue::ToStringArray("[ ]"), std::vector<std::string>{" "});
    EXPECT_EQ(ConvertValue::ToStringArray("[a,,b]"), (std::vector<std::string>{"a", "", "b"}));

    // Elements fail one at a time: -2 and x turn into 0 with an error for each, while the 1 beside
    // them is kept.
    eng::LogCapture capture;
    EXPECT_EQ(ConvertValue::ToUIntArray("[1,-2,x]"), (std::vector<uint32_t>{1, 0, 0}));
    EXPECT_EQ(capture.Errors().size(), 2u);
}

// The text is split at underscores and the first two parts are used, so "101_2_7" gives 101 and 2.
// Text without an underscore gives the zero pair silently. Once there is an underscore, one bad
// half voids both: "101_" gives 0 and 0, not 101 and 0. Commas are refused here, though ToInt
// drops them.
TEST(ConvertValue, PairRule) {
    struct Case {
        const char* text;
        IntPair expected;
        bool logged;
    };
    const Case cases[] = {
        {"101_3", {101, 3}, false}, {"101_2_7", {101, 2}, false}, {" 3 _ 4 ", {3, 4}, false},
        {"-1_-2", {-1, -2}, false}, {"5", {0, 0}, false},         {"", {0, 0}, false},
        {"a_b", {0, 0}, true},      {"1,0_2", {0, 0}, true},      {"_", {0, 0}, true},
        {"101_", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IntPair pair;
        // One error per text, not per half: "a_b" has two bad halves and still logs once.
        EXPECT_EQ(ErrorsDuring([&] { pair = ConvertValue::ToIntPair(c.text); }), c.logged ? 1 : 0);
        EXPECT_EQ(pair, c.expected);
    }
}

// Accepts one member name, ignoring case and outer blanks, or the number of an existing member. 3
// is Dia, but 4 and 0 belong to no member and give the fallback with an error. Blank text gives
// the fallback silently.
TEST(ConvertValue, EnumerationRule) {
    struct Case {
        CsvValue text;
        RewardType expected;
        bool logged;
    };
    // No row asks for Exp by name or number, so a result of Exp can come from nothing but the
    // fallback.
    const RewardType fallback = RewardType::Exp;
    const Case cases[] = {
        {"gold", RewardType::Gold, false},
        {" BOARDITEM ", RewardType::BoardItem, false},
        {"3", RewardType::Dia, false},
        {"+3", RewardType::Dia, false},
        {"-1", RewardType::None, false},
        {CsvValue(int32_t(2)), RewardType::Energy, false},
        {"4", fallback, true},
        {"0", fallback, true},
        {"", fallback, false},
        {"Gold, Energy", fallback, true},
        {"Golden", fallback, true},
        {"99999999999", fallback, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.Text());
        RewardType value{};
        EXPECT_EQ(ErrorsDuring([&] { value = ConvertValue::ToEnum(c.text, fallback); }), c.logged ? 1 : 0);
        EXPECT_EQ(value, c.expected);
    }
    eng::LogCapture capture;
    // The message also names the enumeration, so a log line shows which type refused the text.
    EXPECT_EQ(ConvertValue::ToEnum("Chest", ItemType{}), ItemType{});
    EXPECT_TRUE(capture.ContainsExact("[ConvertValue] ToEnum<ItemType>: invalid value 'Chest'"));
}

// The parts are type, item and quantity; the outer brackets may be left out and a fourth part is
// ignored. A bad part falls back alone: "(Foo,0,1)" loses its type but keeps the quantity 1. Fewer
// than three parts give a default item. Item texts "0" and "" compare equal, as neither sets a
// group or value.
TEST(ConvertValue, SingleRewards) {
    struct Case {
        const char* text;
        RewardItem expected;
        int errors;
    };
    const Case cases[] = {
        {"(Gold,0,100)", RewardItem(RewardType::Gold, "0", 100), 0},
        {"  (BoardItem, 101_3 , 2) ", RewardItem(RewardType::BoardItem, "101_3", 2), 0},
        {"(Dia,0,5,ignored)", RewardItem(RewardType::Dia, "", 5), 0},
        {"MiniBoard,10001_4,3", RewardItem(RewardType::MiniBoard, "10001_4", 3), 0},
        {"(Gold,0)", RewardItem(), 1},
        {"(Foo,0,1)", RewardItem(RewardType{}, "", 1), 1},
        {"(BoardItem,a_b,1)", RewardItem(RewardType::BoardItem, "", 1), 1},
        {"(Gold,0,lots)", RewardItem(RewardType::Gold, "", 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RewardItem reward;
        EXPECT_EQ(ErrorsDuring([&] { reward = ConvertValue::ParseItem(c.text); }), c.errors);
        EXPECT_EQ(reward, c.expected);
    }
    eng::LogCapture capture;
    EXPECT_EQ(ConvertValue::ParseItem(""), RewardItem());
    EXPECT_TRUE(capture.ContainsExact("[ConvertValue] ParseItem: Empty or null string provided"));
    // Empty text is a warning, which the error counts of the table above would not show, so the
    // level is checked directly.
    EXPECT_EQ(capture.Lines().front().level, eng::LogLevel::Warning);
}

// Takes the first bracketed list and ignores text before it and lists after it. An item with too
// few parts is left out with an error while its neighbours stay. Text without square brackets, or
// with a line break inside them, loses the whole list with one error.
TEST(ConvertValue, RewardLists) {
    const std::vector<RewardItem> both = {RewardItem(RewardType::Gold, "0", 100),
                                          RewardItem(RewardType::BoardItem, "101_1", 2)};
    struct Case {
        const char* text;
        std::vector<RewardItem> expected;
        int errors;
    };
    const Case cases[] = {
        {"[(Gold,0,100),(BoardItem,101_1,2)]", both, 0},
        {"note [(Gold,0,100),(BoardItem,101_1,2)] [(Dia,0,1)]", both, 0},
        {"[]", {}, 0},
        {"", {}, 0},
        {"[ (Exp,0,4) ]", {RewardItem(RewardType::Exp, "", 4)}, 0},
        // A blank after the comma keeps the list in one piece: six parts whose quantity "100)" reads as 0.
        {"[(Gold,0,100), (BoardItem,101_1,2)]", {RewardItem(RewardType::Gold, "0", 0)}, 1},
        {"[(Gold,0,100),(Dia,0)]", {RewardItem(RewardType::Gold, "0", 100)}, 1},
        {"(Gold,0,100)", {}, 1},
        {"[\n(Gold,0,100)]", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<RewardItem> rewards;
        EXPECT_EQ(ErrorsDuring([&] { rewards = ConvertValue::ParseItemArray(c.text); }), c.errors);
        EXPECT_EQ(rewards, c.expected);
    }
}

// An index outside the parts, past the end or negative, picks the last part. The separator may be
// longer than one character. The chosen part then goes through the conversion for the requested
// type.
TEST(ConvertValue, ExtractValueAtIndexTakesThePartOrTheLast) {
    EXPECT_EQ(ConvertValue::ExtractValueAtIndex<int>("1|2|3", "|", 1), 2);
    EXPECT_EQ(ConvertValue::ExtractValueAtIndex<int>("1|2|3", "|", 5), 3);
    EXPECT_EQ(ConvertValue::ExtractValueAtIndex<int>("1|2|3", "|", -1), 3);
    EXPECT_EQ(ConvertValue::ExtractValueAtIndex<std::string>("a::b", "::", 1), "b");
    EXPECT_TRUE(ConvertValue::ExtractValueAtIndex<bool>("x=True", "=", 1));
    // With ";" as separator the comma belongs to the number and is dropped, so "1,5" is 15.
    EXPECT_EQ(ConvertValue::ExtractValueAtIndex<float>("1,5;2", ";", 0), 15.0f);

    eng::LogCapture capture;
    // ToInt is silent on blank text, yet here the empty text and the unreadable part must leave
    // two errors between them.
    EXPECT_EQ(ConvertValue::ExtractValueAtIndex<int>("", "|", 0), 0);
    EXPECT_EQ(ConvertValue::ExtractValueAtIndex<int>("a|b", "|", 0), 0);
    EXPECT_EQ(capture.Errors().size(), 2u);
}

// Splits a mask into single-bit values and drops bits at or beyond the member count. 0x180 is 128
// + 256, bits 7 and 8; with eight members just bit 7 stays, whether or not it is named here.
TEST(ConvertValue, BitValuesNameTheSetBitsBelowTheMemberCount) {
    EXPECT_EQ(ConvertValue::ToBitValues<ItemType>(0b101),
              (std::vector<ItemType>{ItemType::Origin, ItemType::C}));
    // ItemType has 8 members: bit 8 (value 256) is past them.
    EXPECT_EQ(ConvertValue::ToBitValues<ItemType>(0x180), std::vector<ItemType>{static_cast<ItemType>(128)});
    EXPECT_TRUE(ConvertValue::ToBitValues<ItemType>(0).empty());
}

TEST(RewardItem, ItemTextGivesGroupAndValue) {
    const RewardItem gold(RewardType::Gold, "0_0", 500);
    EXPECT_EQ(gold.group, 0);
    EXPECT_EQ(gold.value, 0);
    EXPECT_EQ(gold.qty, 500);
    // This constructor takes no type and sets BoardItem itself.
    const RewardItem board("101_3", 2);
    EXPECT_EQ(board.rewardType, RewardType::BoardItem);
    EXPECT_EQ(board.group, 101);
    EXPECT_EQ(board.value, 3);
    // Without an underscore the text is not split, so "101" does not become group 101.
    for (const char* text : {"101", ""}) {
        const RewardItem plain(RewardType::Dia, text, 1);
        EXPECT_EQ(plain.group, 0) << text;
        EXPECT_EQ(plain.value, 0) << text;
    }
    eng::LogCapture capture;
    const RewardItem bad(RewardType::BoardItem, "x_1", 1);
    EXPECT_EQ(bad.group, 0);
    EXPECT_TRUE(capture.ContainsExact("[RewardItem] invalid item text 'x_1'"));
}

// IsValid looks at the type alone. A default item has type 0, which is not None, so it passes; the
// ledger still refuses to grant such an item, so a valid item is not necessarily a grantable one.
TEST(RewardItem, OnlyTypeNoneIsInvalid) {
    EXPECT_FALSE(RewardItem(RewardType::None, "", 5).IsValid());
    EXPECT_TRUE(RewardItem().IsValid());
    EXPECT_EQ(RewardItem().rewardType, RewardType{});
    EXPECT_TRUE(RewardItem(RewardType::Gold, "", 5).IsValid());
}

} // namespace
