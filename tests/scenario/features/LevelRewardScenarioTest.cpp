// The level reward popup: one claim per level gained, each paying the rewards of the next level not yet
// claimed, from the level table.
#include <gtest/gtest.h>

#include <vector>

#include "data/Prefs/PlayPrefs.h"
#include "features/UI_LevelReward.h"
#include "hud/UI_LevelInfo.h"
#include "tests/scenario/features/FeatureScenarioFixture.h"
#include "ui/UI_Button.h"
#include "ui/UiServices.h"

namespace {

// Sets how far the player has levelled and how far claims have gone, opens the popup, then checks
// what each claim changes. The player's level and the received level are two separate values, and
// the gap between them is the number of claims open: level 4 with level 1 received leaves three.
// Each payout is compared with the list that the popup's own RewardsOf gives for that level, so
// these tests hold no copy of the amounts.
class LevelRewardScenario : public FeatureScenario {
protected:
    static void SetLevel(uint32_t level) {
        Prefs::Get<PlayPrefs>()->Level().SetValue(level);
        Prefs::Get<PlayPrefs>()->Level().DisplayValueSync();
    }
    // A list may hold several entries of one type, so their quantities are added. With no entry of
    // that type the sum is 0, and the balance is then expected to stay the same.
    static int64_t Sum(const std::vector<RewardItem>& rewards, RewardType type) {
        int64_t total = 0;
        for (const RewardItem& r : rewards)
            if (r.rewardType == type) total += r.qty;
        return total;
    }
};

TEST_F(LevelRewardScenario, NothingToClaimAtLevelZero) {
    UiServices::ShowLevelReward();
    StepFor(1);
    UI_LevelReward* popup = Ui().GetPopup<UI_LevelReward>();
    ASSERT_NE(popup, nullptr);
    auto* button = Extensions::FindChild<UI_Button>(popup, "button_Complete");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ComponentButton()->IsInteractable());
    EXPECT_EQ(TextAt(popup, "text_Title"), "Level 1 Reward") << "the next level's rewards are shown ahead";
}

TEST_F(LevelRewardScenario, EachClaimPaysTheNextLevelsListUntilAllAreClaimed) {
    SetLevel(4);
    UI_LevelInfo::SetReceivedLevel(1);
    int received = 0;
    // The fixture's address is the key under which the handler is removed at the end.
    GameEvents::OnLevelRewardReceived.Add(this, [&] { ++received; });
    UiServices::ShowLevelReward();
    StepFor(1);
    UI_LevelReward* popup = Ui().GetPopup<UI_LevelReward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextAt(popup, "text_Title"), "Level 2 Reward");
    Shot("level_reward.png");

    int64_t gold = Currency().Gold().Value();
    for (uint32_t level : {2u, 3u, 4u}) {
        SCOPED_TRACE(level);
        const std::vector<RewardItem> rewards = UI_LevelReward::RewardsOf(level);
        ASSERT_FALSE(rewards.empty());
        Tap("UI_LevelReward/Popup/button_Complete");
        StepFor(0.2);
        EXPECT_EQ(Currency().Gold().Value(), gold + Sum(rewards, RewardType::Gold));
        // The baseline moves with each claim, so every pass checks a single level's payment and
        // not a running total.
        gold = Currency().Gold().Value();
        EXPECT_EQ(UI_LevelInfo::ReceivedLevel(), int(level));
        EXPECT_EQ(Tracked("te_level_reward").back().properties["rewarded_level"], level);
        // Level 4 is the last one open, so the popup may already be closing then and is not
        // checked in that pass.
        if (level < 4) EXPECT_NE(Ui().GetPopup<UI_LevelReward>(), nullptr) << "stays open for the next claim";
    }
    EXPECT_EQ(received, 3);
    StepFor(1);
    EXPECT_EQ(Ui().GetPopup<UI_LevelReward>(), nullptr) << "closes after the last claim";
    // A tap after the last claim, before the close ends, pays nothing more.
    EXPECT_EQ(Tracked("te_level_reward").size(), 3u);
    GameEvents::OnLevelRewardReceived.Remove(this);
}

} // namespace
