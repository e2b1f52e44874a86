// The pass popup: four tracks whose steps open with progress; free rewards are claimed at once, premium ones
// need the pass bought (the attendance pass: a rewarded ad), and a purchase opens them while the page shows.
#include <gtest/gtest.h>

#include "data/GameActionType.h"
#include "data/PassType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "features/UI_Pass.h"
#include "features/UI_Pass_Cell.h"
#include "features/UI_Pass_Page.h"
#include "tests/scenario/features/FeatureScenarioFixture.h"
#include "ui/UI_Button.h"
#include "ui/UiServices.h"

namespace {

// Feeds pass progress through the action log, opens the popup, presses cells and compares the
// balances, the claim records in PassPrefs and the tracked events. Pages are picked by index,
// where 0 is attendance and 2 is merge. Free and premium rewards are recorded apart for each step,
// so one can be claimed while the other is still locked.
class PassScenario : public FeatureScenario {
protected:
    // Set runs in the open callback, and the game is stepped before the popup is looked up. The
    // result can be null, so callers assert it first.
    UI_Pass* OpenPass() {
        Ui().OpenPopup<UI_Pass>([](UI_Pass* p) { p->Set(); });
        StepFor(1);
        return Ui().GetPopup<UI_Pass>();
    }
    static PassPrefs& Passes() { return *Prefs::Get<PassPrefs>(); }
    static void Merges(int count) { Prefs::Get<ActionLogPrefs>()->Action(GameActionType::MERGE, "", count); }
    // This is the lock of a goal not reached yet. The lock on the premium reward is another
    // object, "lock_Premium", which can show on a step that is already open.
    static bool Locked(UI_Pass_Cell* cell) { return ActiveAt(cell, "Lock"); }
};

TEST_F(PassScenario, StepsOpenWithProgressAndTheFreeRewardIsClaimedOnce) {
    // 60 lies between the second goal, 50, and the third, 100, so exactly the first two steps
    // should be open.
    Merges(60);
    UI_Pass* pass = OpenPass();
    ASSERT_NE(pass, nullptr);
    pass->ActivePage(2);
    UI_Pass_Page* merge = pass->Page(2);
    ASSERT_EQ(merge->Type(), PassType::Merge);
    ASSERT_GE(merge->Cells().size(), 3u);
    EXPECT_FALSE(Locked(merge->Cells()[0])) << "goal 25 reached";
    EXPECT_FALSE(Locked(merge->Cells()[1])) << "goal 50 reached";
    EXPECT_TRUE(Locked(merge->Cells()[2])) << "goal 100 not reached";
    EXPECT_TRUE(ActiveAt(merge, "button_IAP")) << "the pass is not bought";
    Shot("pass_merge.png");

    // Free reward of a reached step: granted, marked, and the claim event counts it.
    const int64_t gold = Currency().Gold().Value();
    merge->Cells()[0]->OnClickNormal();
    // The second press comes with no step in between, so the claim has to be recorded within the
    // first press. Paying twice would give 200 gold and two claim events.
    merge->Cells()[0]->OnClickNormal();
    EXPECT_EQ(Currency().Gold().Value(), gold + 100) << "claimed once";
    // Steps count from 1 while cells count from 0: Cells()[0] is step 1, and Cells()[2] below is
    // step 3.
    EXPECT_TRUE(Passes().IsRewarded(PassType::Merge, RewardTier::Normal, 1));
    ASSERT_EQ(Tracked("te_merge_pass_claim").size(), 1u);
    EXPECT_EQ(Tracked("te_merge_pass_claim")[0].properties["claimed_steps_count_normal"], 1);
    EXPECT_EQ(Tracked("te_merge_pass_claim")[0].properties["is_premium_reward"], false);

    // A step whose goal is not reached pays nothing, also when its button is pressed directly.
    merge->Cells()[2]->OnClickNormal();
    EXPECT_FALSE(Passes().IsRewarded(PassType::Merge, RewardTier::Normal, 3));

    // The premium reward needs the pass: a toast, nothing granted.
    const int64_t dia = Currency().Dia().Value();
    merge->Cells()[0]->OnClickPremium();
    EXPECT_EQ(Currency().Dia().Value(), dia);
    EXPECT_FALSE(Passes().IsRewarded(PassType::Merge, RewardTier::Premium, 1));
}

TEST_F(PassScenario, BuyingThePassOpensItsPremiumRewardsOnTheOpenPage) {
    Merges(30);
    UI_Pass* pass = OpenPass();
    ASSERT_NE(pass, nullptr);
    pass->ActivePage(2);
    StepFor(0.5);
    UI_Pass_Page* merge = pass->Page(2);
    // The free reward is claimed before the purchase so that the rebuilt page can be checked for
    // keeping it.
    merge->Cells()[0]->OnClickNormal();
    Tap("UI_Pass/Popup/Page_Merge/button_IAP");
    SettlePurchase();
    EXPECT_TRUE(Passes().IsPurchased(PassType::Merge));
    EXPECT_FALSE(ActiveAt(merge, "button_IAP")) << "the page rebuilt at once";
    EXPECT_FALSE(ActiveAt(merge->Cells()[0], "lock_Premium"));
    EXPECT_TRUE(Passes().IsRewarded(PassType::Merge, RewardTier::Normal, 1)) << "claims stay claimed";

    // Read after the purchase has settled, so the difference below holds the 20 diamonds of the
    // premium reward and nothing that the purchase itself may have paid.
    const int64_t dia = Currency().Dia().Value();
    merge->Cells()[0]->OnClickPremium();
    EXPECT_EQ(Currency().Dia().Value(), dia + 20);
    EXPECT_TRUE(ActiveAt(merge->Cells()[0], "cell_PremiumComplete"));
    EXPECT_EQ(Tracked("te_merge_pass_claim").back().properties["is_premium_reward"], true);
    EXPECT_EQ(Tracked("te_merge_pass_claim").back().properties["claimed_steps_count_premium"], 1);
}

TEST_F(PassScenario, TheAttendancePremiumPlaysAnAdAndItsLockStaysUntilClaimed) {
    // Starting the game may already have logged today's login. One is added only when the progress
    // is still 0, so that the first day is reached either way.
    if (Passes().GetProgress(PassType::Attendance) < 1)
        Prefs::Get<ActionLogPrefs>()->Action(GameActionType::LOGIN, "", 1);
    UI_Pass* pass = OpenPass();
    ASSERT_NE(pass, nullptr);
    UI_Pass_Page* attendance = pass->Page(0);
    ASSERT_EQ(attendance->Type(), PassType::Attendance);
    EXPECT_TRUE(ActiveAt(pass, "alert_Attendance"));
    UI_Pass_Cell* day1 = attendance->Cells()[0];
    EXPECT_TRUE(ActiveAt(day1, "lock_Premium"));
    EXPECT_FALSE(ActiveAt(attendance, "button_IAP"));
    Shot("pass_attendance.png");

    const int64_t dia = Currency().Dia().Value();
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(false); };
    day1->OnClickPremium();
    EXPECT_EQ(Currency().Dia().Value(), dia) << "an ad that fails grants nothing";
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(true); };
    day1->OnClickPremium();
    EXPECT_EQ(Currency().Dia().Value(), dia + 3);
    EXPECT_FALSE(ActiveAt(day1, "lock_Premium"));
    for (UI_Pass_Cell* cell : attendance->Cells())
        if (cell->IsReached()) {
            cell->OnClickNormal();
            cell->OnClickPremium();
        }
    StepFor(0.5);
    EXPECT_FALSE(ActiveAt(pass, "alert_Attendance")) << "nothing left to claim on the track";
}

} // namespace
