/*
 * Checks the general helpers for collections, colours, texts, number and enum parsing, curve
 * points, random positions and the readable dump of an object. Where a helper draws random
 * numbers, the test scripts the draws first through ScriptedRandom, so the outcome can be worked
 * out by hand and the number of draws checked. Helpers that log on bad input run under a
 * LogCapture, and the parsers add to an error list that the test fills beforehand. Draws are used
 * up in the order they were pushed, so moving a call also moves the draws it gets.
 */
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BatteryData.h"
#include "data/ItemData.h"
#include "engine/base/Log.h"
#include "frame/types/RewardType.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/Styles.h"
#include "frame/utilities/Utilities.h"
#include "frame/utilities/VectorUtil.h"
#include "tests/game/frame/utilities/ScriptedRandom.h"

namespace {

using Strings = std::vector<std::string>;

TEST(ExtensionsCollections, ShuffleSwapsFromTheBack) {
    ScriptedRandom random;
    // A single element leaves nothing to swap, so no draw may be taken; the count of 0 below
    // confirms it.
    Strings one = {"a"};
    Extensions::Shuffle(one);
    EXPECT_EQ(one, Strings{"a"});
    EXPECT_EQ(random.Taken(), 0u);

    Strings two = {"a", "b"};
    // Pushes the draw together with the top of the inclusive range it is meant for: for two
    // elements the index is 0 or 1. Index 0 swaps the pair, and index 1, pushed next, swaps the
    // last element with itself.
    random.PushInclusive(0, 1);
    Extensions::Shuffle(two);
    EXPECT_EQ(two, (Strings{"b", "a"}));
    random.PushInclusive(1, 1);
    Extensions::Shuffle(two);
    EXPECT_EQ(two, (Strings{"b", "a"}));

    // n = 3: k 0 swaps c to the front; n = 2: k 1 keeps the middle.
    Strings three = {"a", "b", "c"};
    random.PushInclusive(0, 2);
    random.PushInclusive(1, 1);
    Extensions::Shuffle(three);
    EXPECT_EQ(three, (Strings{"c", "b", "a"}));
    EXPECT_EQ(random.Taken(), 4u);
}

TEST(ExtensionsCollections, UniqueRandomIndicesRedrawTakenOnes) {
    ScriptedRandom random;
    const Strings items = {"a", "b", "c"};
    // 2 is taken, the second 2 is rejected, 0 is taken, 2 and 0 are rejected and 1 completes the
    // set. The order of the result is the order of acceptance, and each rejected draw still uses
    // up one of the six.
    for (int r : {2, 2, 0, 2, 0, 1})
        random.PushInclusive(r, 2);
    EXPECT_EQ(Extensions::GetUniqueRandomObjectIDs(items, 3), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(random.Taken(), 6u);

    // The repeated 1 is drawn again, so indices 1 and 2 remain and give "b" and "c".
    for (int r : {1, 1, 2})
        random.PushInclusive(r, 2);
    EXPECT_EQ(Extensions::GetUniqueRandomObjects(items, 2), (Strings{"b", "c"}));

    // A count of zero or less gives an empty list.
    EXPECT_TRUE(Extensions::GetUniqueRandomObjectIDs(items, 0).empty());
    EXPECT_TRUE(Extensions::GetUniqueRandomObjectIDs(items, -2).empty());

    // Asking for more than there are is cut to the size instead of drawing for ever.
    eng::LogCapture log;
    // The size is 2, so the request for 5 is cut to two indices drawn from 0 to 1, and the cut is
    // logged as one error.
    for (int r : {0, 1, 1, 0})
        random.PushInclusive(r, 1);
    EXPECT_EQ(Extensions::GetUniqueRandomObjectIDs(Strings{"x", "y"}, 5), (std::vector<int>{0, 1}));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(ExtensionsCollections, FindRandomOrderTestsEachElementOnce) {
    ScriptedRandom random;
    const std::vector<int> values = {10, 11, 12, 13};
    // Candidates [0 1 2 3]: position 1 -> 11; [0 2 3]: position 2 -> 13; [0 2]: position 0 -> 10.
    random.PushInclusive(1, 3);
    // The bound falls by one after each test because the tried candidate leaves the list. A draw
    // is therefore a position among the remaining candidates and not an index into the values.
    random.PushInclusive(2, 2);
    random.PushInclusive(0, 1);
    std::vector<int> tested;
    int found = Extensions::FindRandomOrder(values, [&](int v) {
        tested.push_back(v);
        return v % 2 == 0;
    });
    EXPECT_EQ(found, 10);
    EXPECT_EQ(tested, (std::vector<int>{11, 13, 10}));

    // Drawing position 0 each time walks the values in their stored order. When none matches, all
    // four have been tested once and the result is the type's empty value, 0.
    for (int remaining = 4; remaining >= 1; --remaining)
        random.PushInclusive(0, remaining - 1);
    tested.clear();
    EXPECT_EQ(Extensions::FindRandomOrder(values,
                                          [&](int v) {
                                              tested.push_back(v);
                                              return false;
                                          }),
              0);
    EXPECT_EQ(tested, (std::vector<int>{10, 11, 12, 13}));
    // With no elements the predicate is not asked, so even one that accepts everything gives the
    // empty string.
    EXPECT_EQ(Extensions::FindRandomOrder(Strings{}, [](const std::string&) { return true; }), "");
}

TEST(ExtensionsCollections, EmptyCollectionsGiveTheEmptyValueAndLogAnError) {
    ScriptedRandom random;
    eng::LogCapture log;
    EXPECT_EQ(Extensions::Last(std::vector<int>{}), 0);
    EXPECT_EQ(Extensions::GetRandomItem(Strings{}), "");
    EXPECT_EQ(Extensions::GetByIndexOrRandom(Strings{}, 0), "");
    // One error for each of the three calls; the next check shows that none of them drew a number
    // for an empty list.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(random.Taken(), 0u);

    EXPECT_EQ(Extensions::Last(std::vector<int>{1, 2, 3}), 3);
    random.PushInclusive(2, 2);
    EXPECT_EQ(Extensions::GetRandomItem(Strings{"a", "b", "c"}), "c");
    EXPECT_EQ(Extensions::GetByIndexOrRandom(Strings{"a", "b", "c"}, 1), "b");
    // Index 3 is just past the end of three elements, so a random one is drawn instead. The valid
    // index 1 above needed no draw.
    random.PushInclusive(0, 2);
    EXPECT_EQ(Extensions::GetByIndexOrRandom(Strings{"a", "b", "c"}, 3), "a");
}

TEST(ExtensionsCollections, DropLastAndSubArray) {
    const Strings abc = {"a", "b", "c"};
    struct Case {
        int count;
        Strings expected;
    };
    // A count above the size empties the list, and a negative count leaves it whole.
    const Case cases[] = {{0, abc}, {1, {"a", "b"}}, {3, {}}, {5, {}}, {-1, abc}};
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::DropLast(abc, c.count), c.expected) << c.count;

    EXPECT_EQ(Extensions::SubArray(abc, 1, 2), (Strings{"b", "c"}));
    EXPECT_EQ(Extensions::SubArray(abc, 0, 0), Strings{});
    eng::LogCapture log;
    // Starting at 2 just one of the five requested elements exists, so the range is cut to "c" and
    // an error is logged.
    EXPECT_EQ(Extensions::SubArray(abc, 2, 5), Strings{"c"});
    // The range covers positions -1 and 0, and just position 0 exists. The start is not moved to 0
    // with the length kept, which would have given "a" and "b".
    EXPECT_EQ(Extensions::SubArray(abc, -1, 2), Strings{"a"});
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(ExtensionsCollections, SelectionSortingAndComparison) {
    const std::vector<int> values = {3, 1, 4, 1, 5};
    // Both elements equal to 1 go, not just the first, and the rest keep their order.
    EXPECT_EQ(Extensions::Remove(values, 1), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Extensions::Filter(values, [](int v) { return v > 2; }), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Extensions::Find(values, [](int v) { return v > 3; }), 4);
    // Nothing matches, so the result is 0; a caller cannot tell that from a stored 0, whereas Has
    // gives a clear answer.
    EXPECT_EQ(Extensions::Find(values, [](int v) { return v > 9; }), 0);
    EXPECT_TRUE(Extensions::Has(values, [](int v) { return v == 5; }));
    EXPECT_EQ(Extensions::Sum(values, [](int v) { return v; }), 14);
    // The sum takes the selector's type: with floats it is 14 * 0.5 = 7.
    EXPECT_FLOAT_EQ(Extensions::Sum(values, [](int v) { return v * 0.5f; }), 7.0f);
    EXPECT_EQ(Extensions::Convert(values, [](int v) { return std::to_string(v); }),
              (Strings{"3", "1", "4", "1", "5"}));

    const Strings words = {"ccc", "a", "bb"};
    auto length = [](const std::string& s) { return s.size(); };
    EXPECT_EQ(Extensions::Sort(words, length), (Strings{"a", "bb", "ccc"}));
    EXPECT_EQ(Extensions::SortRevese(words, length), (Strings{"ccc", "bb", "a"}));

    // A copy with the same contents at another address, a shorter list, and one that differs in
    // its last element, so identity, length and contents are each put to the test.
    const std::vector<int> same = values, shorter = {3, 1}, other = {3, 1, 4, 1, 6};
    EXPECT_TRUE(Extensions::ArraysEqual(&values, &values));
    EXPECT_TRUE(Extensions::ArraysEqual(&values, &same));
    EXPECT_FALSE(Extensions::ArraysEqual(&values, &shorter));
    EXPECT_FALSE(Extensions::ArraysEqual(&values, &other));
    // The element type is written out because nullptr gives nothing to deduce it from. One null
    // list is unequal to a real one, while two nulls are equal.
    EXPECT_FALSE(Extensions::ArraysEqual<int>(&values, nullptr));
    EXPECT_TRUE(Extensions::ArraysEqual<int>(nullptr, nullptr));
    EXPECT_TRUE(Extensions::IsNullOrEmpty<int>(nullptr));
    EXPECT_FALSE(Extensions::IsNullOrEmpty(&values));
    EXPECT_TRUE(Extensions::IsLast(values, 4));
    EXPECT_FALSE(Extensions::IsInRange(values, 5));
    EXPECT_FALSE(Extensions::IsInRange(values, -1));
}

TEST(ExtensionsCollections, DictionaryEntries) {
    std::map<std::string, int> counts;
    // Returns the value now stored: 5 for a new key, then 5 + 2 = 7. AddOrSet below replaces the 7
    // with 1 instead of adding to it.
    EXPECT_EQ(Extensions::AddOrAdjust(counts, "k", 5), 5);
    EXPECT_EQ(Extensions::AddOrAdjust(counts, "k", 2), 7);
    EXPECT_EQ(Extensions::AddOrSet(counts, "k", 1), 1);
    EXPECT_EQ(Extensions::AddOrSet(counts, "j", 4), 4);
    EXPECT_EQ(counts, (std::map<std::string, int>{{"j", 4}, {"k", 1}}));
    std::string keys;
    Extensions::ForEachKey(counts, [&](const std::string& k) { keys += k; });
    // The map keeps its keys sorted, so "j" comes first although it was added last.
    EXPECT_EQ(keys, "jk");
}

TEST(ExtensionsColours, HexAlphaAndSigns) {
    // Channels are cut and not rounded: 0.5 * 255 = 127.5 becomes 127, or 7F, and alpha is left
    // out of the text.
    EXPECT_EQ(Extensions::ToHex(eng::Color(1, 0.5f, 0, 1)), "#FF7F00");
    EXPECT_EQ(Extensions::ToHex(eng::Color::White()), "#FFFFFF");
    // Values outside 0 to 1 are held to the range, so 2 gives FF and -1 gives 00; 0.999 * 255 =
    // 254.7 is cut to 254, or FE.
    EXPECT_EQ(Extensions::ToHex(eng::Color(2, -1, 0.999f, 0)), "#FF00FE");
    EXPECT_EQ(Extensions::ToHex(Styles::BUTTONCOLOR_DISABLED), "#646464");

    eng::Color c(0.1f, 0.2f, 0.3f, 1);
    EXPECT_FLOAT_EQ(Extensions::SetAlpha(c, 0.25f).a, 0.25f);
    // The argument's type chooses the scale: a float is taken as it is, while the integer 51 is
    // divided by 255 and gives 0.2.
    EXPECT_FLOAT_EQ(Extensions::SetAlpha(c, 51).a, 0.2f);
    // A byte alpha is 0..255 like the integer form.
    EXPECT_FLOAT_EQ(Extensions::SetAlpha(c, uint8_t(255)).a, 1.0f);
    EXPECT_EQ(Extensions::SetAlpha(c, uint8_t(0)).r, 0.1f);

    ScriptedRandom random;
    // A draw of 0 keeps the sign and the largest draw turns it around.
    random.Script({ScriptedRandom::MAX_DRAW, 0, ScriptedRandom::MAX_DRAW, ScriptedRandom::MAX_DRAW,
                   ScriptedRandom::MAX_DRAW});
    EXPECT_EQ(Extensions::SetRandomSign(1), -1);
    EXPECT_EQ(Extensions::SetRandomSign(1), 1);
    EXPECT_EQ(Extensions::SetRandomSign(0), 1);
    // The result is a bare sign in the argument's type and not the value with its sign changed: -3
    // turns into 1, and 0.7 below into -1.
    EXPECT_EQ(Extensions::SetRandomSign(-3.0f), 1.0f);
    EXPECT_EQ(Extensions::SetRandomSign(0.7), -1.0);
}

TEST(ExtensionsTexts, AddSpacesAndBrackets) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A space goes in where a capital follows a small letter. A run of capitals such as "ABC"
    // stays together, and existing spaces are neither doubled nor reduced.
    const Case spaces[] = {
        {"HelloWorld", "Hello World"},
        {"Hello World", "Hello World"},
        {"helloBigWorld", "hello Big World"},
        {"ABC", "ABC"},
        {"a  B", "a  B"},
        {"", ""},
    };
    for (const Case& c : spaces)
        EXPECT_EQ(Extensions::AddSpaces(c.in), c.out) << c.in;

    // The match runs from the first opening bracket to the last closing one, so "[a][b]" gives
    // "a][b". Round brackets before the square ones do no harm, but one inside them leaves no
    // match and gives an empty text.
    const Case brackets[] = {
        {"x[abc]y", "abc"}, {"[a][b]", "a][b"}, {"(x)[ab]", "ab"}, {"[a)b]", ""}, {"none", ""},
    };
    for (const Case& c : brackets)
        EXPECT_EQ(Extensions::FindStringInsideBrackets(c.in), c.out) << c.in;
}

TEST(UtilitiesParseInt, ReportsRangeAndSyntaxErrors) {
    struct Case {
        const char* text;
        int result;
        // Null when the text is valid and no error is expected.
        const char* error;
    };
    // Surrounding spaces and a plus sign are accepted, a thousands separator is not. A number
    // outside 1 to 10 is still returned along with its error, whereas text that cannot be read
    // gives 0. A number too large for an int is reported as not an integer.
    const Case cases[] = {
        {" 12 ", 12, "level: out of range [1..10] (got 12)"},
        {"x", 0, "level: not an integer ('x')"},
        {"7", 7, nullptr},
        {"+10", 10, nullptr},
        {"-1", -1, "level: out of range [1..10] (got -1)"},
        {"1,000", 0, "level: not an integer ('1,000')"},
        {"99999999999", 0, "level: not an integer ('99999999999')"},
        {"", 0, "level: not an integer ('')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An entry put in beforehand shows that the parser appends to the list and does not clear
        // it.
        std::vector<std::string> errors = {"earlier"};
        EXPECT_EQ(Utilities::ParseInt("level", c.text, 1, 10, errors), c.result);
        std::vector<std::string> expected = {"earlier"};
        if (c.error) expected.push_back(c.error);
        EXPECT_EQ(errors, expected);
    }
}

TEST(EnumReaders, NamesInAnyCaseOrNumbersAndTheirFailures) {
    struct Case {
        const char* text;
        RewardType toEnum; // ToEnum with the default Exp
        bool toEnumLogs;
        RewardType parsed; // ParseEnum
        const char* error;
    };
    // The two readers differ in how they fail. An undefined number such as 4 is returned by both,
    // but ParseEnum also reports it. For an empty text ToEnum quietly gives its default and for an
    // unknown name it logs as well; ParseEnum gives the value 0 and an error for both.
    const Case cases[] = {
        {"gold", RewardType::Gold, false, RewardType::Gold, nullptr},
        {" Dia ", RewardType::Dia, false, RewardType::Dia, nullptr},
        {"3", RewardType::Dia, false, RewardType::Dia, nullptr},
        {"-1", RewardType::None, false, RewardType::None, nullptr},
        {"4", RewardType(4), false, RewardType(4), "kind: undefined enum value '4'"},
        {"", RewardType::Exp, false, RewardType(0), "kind: invalid enum text ''"},
        {"Ruby", RewardType::Exp, true, RewardType(0), "kind: invalid enum text 'Ruby'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::LogCapture capture;
        EXPECT_EQ(Extensions::ToEnum(c.text, false, RewardType::Exp), c.toEnum);
        // The capture is made anew for each case, so errors logged by an earlier text cannot count
        // for this one.
        EXPECT_EQ(!capture.Errors().empty(), c.toEnumLogs);
        std::vector<std::string> errors = {"earlier"};
        EXPECT_EQ(Utilities::ParseEnum<RewardType>("kind", c.text, errors), c.parsed);
        std::vector<std::string> expected = {"earlier"};
        if (c.error) expected.push_back(c.error);
        EXPECT_EQ(errors, expected);
    }
}

TEST(VectorUtilTest, CurvePointsBendToTheChosenSide) {
    eng::Vec3 p1(0, 0, 0), p2(2, 0, 0);
    // The midpoint of the two ends is (1, 0, 0). A strength of 1 moves it by 1 in y, 0.5 by half
    // as much, and the flag chooses the side.
    EXPECT_EQ(VectorUtil::CalcMidCurvePoint(p1, p2, 1, true), eng::Vec3(1, 1, 0));
    EXPECT_EQ(VectorUtil::CalcMidCurvePoint(p1, p2, 1, false), eng::Vec3(1, -1, 0));
    EXPECT_EQ(VectorUtil::CalcMidCurvePoint(p1, p2, 0.5f, true), eng::Vec3(1, 0.5f, 0));
    // Points on top of each other in x-y: just the midpoint.
    EXPECT_EQ(VectorUtil::CalcMidCurvePoint({1, 1, 0}, {1, 1, 4}, 1, true), eng::Vec3(1, 1, 2));
    // Here the point stays close to the first end and dips below the line: x is 0.1 out of a span
    // of 2, and y is 0.2 under the ends' height of 3.
    eng::Vec3 bottom = VectorUtil::CalcBottomCurvePoint({0, 3, 0}, {2, 3, 0}, 1, true);
    EXPECT_FLOAT_EQ(bottom.x, 0.1f);
    EXPECT_FLOAT_EQ(bottom.y, 2.8f);
    EXPECT_EQ(bottom.z, 0);
}

TEST(ExtensionsVectors, RandomPositions) {
    ScriptedRandom random;
    // Radius 2 (the top of 1..2), angle 0 radians.
    random.Script({ScriptedRandom::MAX_DRAW, 0});
    // At angle 0 the whole radius goes along x, so 1 + 2 = 3; the height of 5 is kept because the
    // circle lies in the x-z plane.
    EXPECT_EQ(Extensions::GetRandomPositionAroundObject({1, 5, 1}, 1, 2), eng::Vec3(3, 5, 1));
    // Box: x at its minimum, y at its maximum, z at its minimum.
    random.Script({0, ScriptedRandom::MAX_DRAW, 0});
    // The second vector holds the distance from the centre to each side, not the full size, so y
    // can reach 2 and x and z go down to -1 and -3.
    EXPECT_EQ(Extensions::GetRandomPosition({0, 0, 0}, {1, 2, 3}), eng::Vec3(-1, 2, -3));
    random.Script({ScriptedRandom::MAX_DRAW, ScriptedRandom::MAX_DRAW, ScriptedRandom::MAX_DRAW});
    // The final 0.5 widens the box: at the largest draw each axis ends at 2.5, where the box alone
    // would reach 2.
    EXPECT_EQ(Extensions::GetRandomPosition({1, 1, 1}, {1, 1, 1}, eng::Quat::Identity(), 0.5f),
              eng::Vec3(2.5f, 2.5f, 2.5f));
}

/// A listing with an array field, as no saved record has one.
struct Shelf final : IFieldListing {
    std::string ObjectText() const override { return "Shelf"; }
    // The third field is given no value at all, so one listing shows an array that can be filled
    // next to one that is missing.
    std::vector<FieldEntry> Fields() const override {
        return {FieldEntry::Text("label", label), FieldEntry::Array("batteries", "BatteryData[]", batteries),
                FieldEntry::Array("spare", "BatteryData[]", std::nullopt)};
    }
    std::optional<std::string> label;
    // Holds plain pointers and does not own the elements, which have to outlive the shelf's use; a
    // null element is allowed.
    std::optional<std::vector<const IFieldListing*>> batteries;
};

// A listing without fields, for the case where the heading for variables is left out.
struct Nothing final : IFieldListing {
    std::string ObjectText() const override { return "Nothing"; }
    std::vector<FieldEntry> Fields() const override { return {}; }
};

TEST(ExtensionsReadout, ObjectToStringListsFieldsToTheGivenDepth) {
    // A null object is accepted and gives a fixed text, whatever the depth.
    EXPECT_EQ(Extensions::ObjectToString(nullptr, 3), "NULL");
    const Nothing nothing;
    EXPECT_EQ(Extensions::ObjectToString(&nothing, 3), "<b>Nothing</b>\n\n") << "no fields, no heading";

    ItemData item;
    item.group = 100;
    item.value = 2;
    item.type = ItemType::Origin;
    // Nests a battery two levels below the item, so that each depth from one to three gives a
    // different text.
    item.originItemData = std::make_shared<OriginItemData>();
    item.originItemData->battery = std::make_shared<BatteryData>();
    item.originItemData->battery->count = 4;
    // At depth one a nested object is named by its type without being opened, and a missing one
    // shows as NULL.
    const std::string top = "<b>Scripts.Data.Board.ItemData</b>\n\nVariables:\n"
                            "  group - 100\n  value - 2\n  type - Origin\n  state - Normal\n"
                            "  originItemData - OriginItemData\n  bubbleData - NULL\n"
                            "  isEventPassSet - False\n";
    EXPECT_EQ(Extensions::ObjectToString(&item, 1), top);
    EXPECT_EQ(Extensions::ObjectToString(&item, 0), top) << "raised to one";
    // At depth three both nested levels are opened, each indented by four more spaces than the one
    // above it.
    const std::string deep = "<b>Scripts.Data.Board.ItemData</b>\n\nVariables:\n"
                             "  group - 100\n  value - 2\n  type - Origin\n  state - Normal\n"
                             "  originItemData - OriginItemData\n"
                             "      originUnlock - NULL\n"
                             "      battery - BatteryData\n"
                             "          count - 4\n          ChargeStartDate - 0\n"
                             "  bubbleData - NULL\n  isEventPassSet - False\n";
    EXPECT_EQ(Extensions::ObjectToString(&item, 3), deep);
    EXPECT_EQ(Extensions::ObjectToString(&item, 50), deep) << "held to ten";
    // Depth two opens originItemData but stops at the battery, so bubbleData follows directly
    // after the battery's name.
    const std::string two = Extensions::ObjectToString(&item, 2);
    EXPECT_NE(two.find("      battery - BatteryData\n  bubbleData"), std::string::npos)
        << "the battery is named but not opened at depth two";

    BatteryData battery;
    battery.count = 9;
    Shelf shelf;
    // The null second element has to keep its place and number in the listing instead of being
    // skipped.
    shelf.batteries = std::vector<const IFieldListing*>{&battery, nullptr};
    // Array elements are listed from 1 and their fields opened even at a depth of one. The unset
    // label, the null element and the missing array each read NULL.
    EXPECT_EQ(Extensions::GetFields(0, 1, "  ", &shelf), "  label - NULL\n"
                                                         "  batteries - BatteryData[]\n"
                                                         "   - Element 1\n"
                                                         "      count - 9\n"
                                                         "      ChargeStartDate - 0\n"
                                                         "   - Element 2\n"
                                                         "      NULL\n"
                                                         "  spare - NULL\n");
}

} // namespace
