// The board screen's fitting rules and the reward flight's splitting and geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "hud/ItemDisplayController.h"
#include "hud/RewardItemGroup.h"
#include "hud/UI_GameScene.h"

namespace {

TEST(HudLayoutFit, StripContentShrinksOnlyBelowTheMinimumRoom) {
    struct Case {
        float avail;
        std::optional<float> scale;
    };
    const Case cases[] = {
        {329, 329.0f / 380}, // just under the threshold: scaled by the design height, not the threshold
        {330, std::nullopt}, {380, std::nullopt}, {1000, std::nullopt},
        {190, 0.5f},         {0, 0.0f},           {-50, 0.0f}, // no room at all: never a mirrored strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avail);
        const std::optional<float> scale = UI_GameScene::StripScale(c.avail);
        ASSERT_EQ(scale.has_value(), c.scale.has_value());
        if (scale) {
            EXPECT_NEAR(*scale, *c.scale, 1e-5f);
        }
    }
    EXPECT_NEAR(*UI_GameScene::StripScale(329), 0.866f, 0.001f);
}

TEST(HudLayoutFit, BottomBarFillsTheRoomBelowTheBoard) {
    struct Case {
        float room;
        float height;
        std::optional<float> y;
    };
    const Case cases[] = {
        {120, 120, 60},           // short room: full height, centred
        {300, 170, 150},          // capped height, still centred
        {340, 170, std::nullopt}, // exactly twice the cap: keeps its placed y
        {400, 170, std::nullopt}, {0, 0, std::nullopt},
        {-20, 0, std::nullopt}, // the board reaches below the margin: no negative size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        const UI_GameScene::BottomFit fit = UI_GameScene::FitBottom(c.room);
        EXPECT_FLOAT_EQ(fit.height, c.height);
        ASSERT_EQ(fit.anchoredY.has_value(), c.y.has_value());
        if (fit.anchoredY) {
            EXPECT_FLOAT_EQ(*fit.anchoredY, *c.y);
        }
    }
}

TEST(RewardItemGroup, SplitsIntoAtMostTenIconsThatAddUp) {
    struct Case {
        int64_t qty;
        std::vector<int64_t> shares;
    };
    const Case cases[] = {
        {0, {}},
        {-3, {}},
        {1, {1}},
        {10, std::vector<int64_t>(10, 1)},
        {11, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {23, {3, 3, 3, 2, 2, 2, 2, 2, 2, 2}},
        {500, std::vector<int64_t>(10, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        RewardItem reward;
        reward.group = 101;
        reward.value = 2;
        reward.rewardType = RewardType::BoardItem;
        reward.qty = c.qty;
        const std::vector<RewardItem> icons = RewardItemGroup(reward).GetGroupItems();
        std::vector<int64_t> shares;
        for (const RewardItem& icon : icons) {
            shares.push_back(icon.qty);
            EXPECT_EQ(icon.group, 101);
            EXPECT_EQ(icon.value, 2);
            EXPECT_EQ(icon.rewardType, RewardType::BoardItem);
        }
        EXPECT_EQ(shares, c.shares);
        if (c.qty > 0) {
            EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), int64_t(0)), c.qty);
        }
    }
}

TEST(ItemDisplayController, AppearsAwayFromTheTargetAndArcsByTheDistance) {
    const eng::Vec3 start{100, 100, 0};
    // Straight away from the target, half a unit.
    const eng::Vec3 appear = ItemDisplayController::AppearTarget(start, {100, 300, 0}, 0);
    EXPECT_NEAR(appear.x, 100, 1e-4f);
    EXPECT_NEAR(appear.y, 100 - ItemDisplayController::APPEAR_RADIUS, 1e-4f);
    // Turned by 90 degrees about z: down becomes right.
    const eng::Vec3 turned = ItemDisplayController::AppearTarget(start, {100, 300, 0}, 90);
    EXPECT_NEAR(turned.x, 100 + ItemDisplayController::APPEAR_RADIUS, 1e-4f);
    EXPECT_NEAR(turned.y, 100, 1e-4f);
    // Start and target together: no direction, the icon stays.
    const eng::Vec3 same = ItemDisplayController::AppearTarget(start, start, 20);
    EXPECT_FLOAT_EQ(same.x, 100);
    EXPECT_FLOAT_EQ(same.y, 100);

    struct Case {
        float strength;
        float lift;
    };
    // A 400 px flight bends by 0.15 to 0.3 of its length, up or down.
    for (const Case& c : {Case{1, 60}, Case{2, 120}, Case{-1.5f, -90}}) {
        const eng::Vec3 middle = ItemDisplayController::ArcMiddle({0, 0, 0}, {400, 0, 0}, c.strength);
        EXPECT_FLOAT_EQ(middle.x, 200);
        EXPECT_NEAR(middle.y, c.lift, 1e-3f);
    }
}

} // namespace
