/*
 * Checks weighted random picking against exact scripted draws instead of statistics. A
 * ScriptedRandom object acts as the engine's random source while it lives, so a test queues its
 * draws first and then calls the picker, which takes them in order. Integer draws run from 0 to
 * the total inclusive, which gives total + 1 outcomes, and an index wins when the draw is not
 * above its running sum.
 */
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

#include "frame/utilities/RandomPicker.h"
#include "tests/game/frame/utilities/ScriptedRandom.h"

namespace {

/// How often each index wins when every draw r from 0 to the total comes once.
std::vector<int> OutcomesPerIndex(const std::vector<int>& weights) {
    // The weights must not be empty: PickIndex answers -1 for an empty list, which cannot index
    // counts.
    int total = std::accumulate(weights.begin(), weights.end(), 0);
    std::vector<int> counts(weights.size(), 0);
    ScriptedRandom random;
    for (int r = 0; r <= total; ++r) {
        // Emptying the script also resets the taken count, so the check below sees only this
        // round's draw.
        random.Script({});
        random.PushInclusive(r, total);
        ++counts[size_t(RandomPicker::PickIndex(weights))];
        EXPECT_EQ(random.Taken(), 1u);
    }
    return counts;
}

TEST(RandomPicker, IntegerWeightsGiveTheFirstEntryOneExtraOutcome) {
    struct Case {
        std::vector<int> weights;
        std::vector<int> outcomes;
    };
    // With {1, 0, 2}, draws 0 and 1 give index 0 and draws 2 and 3 give index 2; index 1 never
    // wins because its running sum is still 1. With {0, 5}, the draw 0 still goes to the first
    // entry despite its zero weight.
    const Case cases[] = {
        {{1, 1}, {2, 1}}, {{0, 5}, {1, 5}}, {{5, 0, 0}, {6, 0, 0}}, {{0, 0}, {1, 0}},
        {{2, 3}, {3, 3}}, {{4}, {5}},       {{1, 0, 2}, {2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        EXPECT_EQ(OutcomesPerIndex(c.weights), c.outcomes);
    }
}

TEST(RandomPicker, IntegerDrawBoundaries) {
    ScriptedRandom random;
    // The running sums are 2 and 5, so 0 and 2 are the outermost draws for index 0, and 3 and 5
    // those for index 1.
    std::vector<int> weights = {2, 3};
    for (int r : {0, 2})
        random.PushInclusive(r, 5);
    for (int r : {3, 5})
        random.PushInclusive(r, 5);
    EXPECT_EQ(RandomPicker::PickIndex(weights), 0);
    EXPECT_EQ(RandomPicker::PickIndex(weights), 0);
    EXPECT_EQ(RandomPicker::PickIndex(weights), 1);
    EXPECT_EQ(RandomPicker::PickIndex(weights), 1);
}

TEST(RandomPicker, NoWeightsOrValuesReturnEarlyWithoutDrawing) {
    // The script stays empty, so any draw would throw. Without weights Pick gives the first value;
    // without values it gives the type's default value.
    ScriptedRandom random;
    EXPECT_EQ(RandomPicker::PickIndex(std::vector<int>{}), -1);
    EXPECT_EQ(RandomPicker::PickIndex(std::vector<float>{}), -1);
    EXPECT_EQ(RandomPicker::Pick(std::vector<int>{7, 8}, std::vector<int>{}), 7);
    EXPECT_EQ(RandomPicker::Pick(std::vector<int>{7, 8}, std::vector<float>{}), 7);
    EXPECT_EQ(RandomPicker::Pick(std::vector<int>{}, std::vector<int>{1, 2}), 0);
    EXPECT_EQ(RandomPicker::Pick(std::vector<std::string>{}, std::vector<int>{1}), "");
    EXPECT_EQ(random.Taken(), 0u);
}

TEST(RandomPicker, PickCountsMissingWeightsAsZeroAndSurplusWeightsInTheTotal) {
    ScriptedRandom random;
    const std::vector<std::string> abc = {"a", "b", "c"};
    // [1, 1] over three values: total 2, c has no weight and never wins.
    for (int r = 0; r <= 2; ++r)
        random.PushInclusive(r, 2);
    EXPECT_EQ(RandomPicker::Pick(abc, std::vector<int>{1, 1}), "a");
    EXPECT_EQ(RandomPicker::Pick(abc, std::vector<int>{1, 1}), "a");
    EXPECT_EQ(RandomPicker::Pick(abc, std::vector<int>{1, 1}), "b");

    // [1, 1, 5] over two values: total 7; draws past b's running sum fall to the last value.
    const std::vector<std::string> ab = {"a", "b"};
    const std::vector<int> weights = {1, 1, 5};
    std::string picks;
    for (int r = 0; r <= 7; ++r) {
        random.PushInclusive(r, 7);
        picks += RandomPicker::Pick(ab, weights);
    }
    // Draws 0 and 1 give a, 2 gives b by its running sum, and 3 to 7 lie past it and also give b.
    EXPECT_EQ(picks, "aabbbbbb");
}

TEST(RandomPicker, FloatWeights) {
    ScriptedRandom random;
    const std::vector<float> halves = {0.5f, 0.5f};
    random.Push(0);                        // r = 0
    random.Push(ScriptedRandom::MAX_DRAW); // r = the total
    // The offset of 0x1000 is about a millionth of the range, wide enough not to vanish when
    // rounded to float near 0.5.
    random.Push(0x7FFFF000u);              // r just below 0.5
    random.Push(0x80001000u);              // r just above 0.5
    EXPECT_EQ(RandomPicker::PickIndex(halves), 0);
    EXPECT_EQ(RandomPicker::PickIndex(halves), 1);
    EXPECT_EQ(RandomPicker::PickIndex(halves), 0);
    EXPECT_EQ(RandomPicker::PickIndex(halves), 1);

    // A first entry of weight 0 wins only on an exact 0.
    const std::vector<float> zeroOne = {0.0f, 1.0f};
    random.Push(0);
    random.Push(1);
    EXPECT_EQ(RandomPicker::PickIndex(zeroOne), 0);
    EXPECT_EQ(RandomPicker::PickIndex(zeroOne), 1);

    // All weights 0: the first entry.
    random.Push(ScriptedRandom::MAX_DRAW);
    EXPECT_EQ(RandomPicker::PickIndex(std::vector<float>{0.0f, 0.0f}), 0);

    // The total is 3.5, beyond the running sums 1 and 3, so the last value wins.
    random.Push(ScriptedRandom::MAX_DRAW);
    EXPECT_EQ(RandomPicker::Pick(std::vector<int>{10, 20, 30}, std::vector<float>{1.0f, 2.0f, 0.5f}), 30);
    EXPECT_EQ(random.Taken(), 8u);
}

} // namespace
