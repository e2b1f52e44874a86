/*
 * Checks that EaseName and EaseFromName undo each other, and that other spellings give no ease.
 */
#include <gtest/gtest.h>

#include "engine/tween/EaseNames.h"

using namespace eng;

TEST(EaseNamesTest, EveryEaseRoundTripsThroughItsName) {
    // Covers Unset; Custom is the excluded end, because its name does not convert back.
    for (int i = int(Ease::Unset); i < int(Ease::Custom); ++i) {
        const Ease ease = Ease(i);
        const std::optional<Ease> back = EaseFromName(EaseName(ease));
        ASSERT_TRUE(back.has_value()) << EaseName(ease);
        EXPECT_EQ(*back, ease);
    }
    EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
    EXPECT_EQ(EaseName(Ease::InOutElastic), "InOutElastic");
}

TEST(EaseNamesTest, UnknownNamesAndTheCustomCurveHaveNoEase) {
    for (const char* name : {"", "outquad", "OutQuad ", "Custom", "Elastic"})
        EXPECT_FALSE(EaseFromName(name).has_value()) << name;
}
