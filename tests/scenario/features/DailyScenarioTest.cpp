// The seven-day gift calendar and the daily quests as the player meets them: what can be collected on
// which day, what the claims pay, and that a claim pays once.
#include <gtest/gtest.h>

#include <vector>

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/QuestProperty.h"
#include "engine/assets/Prefabs.h"
#include "engine/base/Calendar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "features/daily/UI_Button_DailyGift.h"
#include "features/daily/UI_DailyGift.h"
#include "features/daily/UI_DailyGift_Cell.h"
#include "features/daily/UI_DailyQuest.h"
#include "features/daily/UI_DailyQuest_Cell.h"
#include "features/FeatureUi.h"
#include "sdk/Sdk.h"
#include "tests/scenario/features/BoardPopupScenario.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"

namespace {

// Plays through the gift calendar and the daily quest popup, moving the test clock to pass from
// day to day. Gift tests set the stored day, open the popup, read it back as lists of highlighted
// and completed days, and press the highlighted one. Quest tests add counts to the action log and
// claim through the popup's cells. Saved preferences are what both popups and tests share, so
// state is prepared before a popup opens, or Set() is called again on the open popup before it is
// read.
class DailyGiftScenario : public BoardPopupScenario {
protected:
    UI_DailyGift* OpenGift() {
        UI_DailyGift* popup = Open<UI_DailyGift>([](UI_DailyGift* p) { p->Set(); });
        return popup;
    }
    /// The highlighted days and the days marked done, from 1.
    static std::pair<std::vector<int>, std::vector<int>> Calendar(UI_DailyGift* popup) {
        std::vector<int> highlighted, done;
        // Cell 0 is day 1. The lists are filled independently, so a calendar with day 3 just taken
        // reads as {} and {1, 2, 3}: nothing to press, three days done.
        for (size_t i = 0; i < popup->Cells().size(); ++i) {
            const UI_DailyGift_Cell* cell = popup->Cells()[i];
            if (cell->HighlightButton()->GetGameObject()->ActiveSelf()) highlighted.push_back(int(i) + 1);
            if (cell->Complete()->ActiveSelf()) done.push_back(int(i) + 1);
        }
        return {highlighted, done};
    }
    // Returns a reference into the stored data, so assigning Gift().day changes what the next
    // OpenGift shows.
    static DailyGiftData& Gift() {
        return Prefs::Get<DailyGiftPrefs>()->GetData(DailyGiftPrefs::DAILY_BASIC);
    }
    // Needs exactly one highlighted day; day n is pressed on cell n - 1. The click event is raised
    // directly, without a tap on the screen. A failed assertion here leaves only this helper, not
    // the calling test.
    void Collect(UI_DailyGift* popup) {
        const auto [highlighted, done] = Calendar(popup);
        ASSERT_EQ(highlighted.size(), 1u);
        popup->Cells()[size_t(highlighted[0] - 1)]->HighlightButton()->ComponentButton()->OnClick().Raise();
    }
    // Takes the pointer by reference because the popup is replaced: after the call the caller's
    // variable holds the new one. The old popup is closed before the clock moves 86,400 seconds,
    // so the new one is set up on the next UTC day.
    void NextDay(UI_DailyGift*& popup) {
        popup->Close();
        StepFor(0.5);
        h->AdvanceUtc(24 * 3600);
        popup = OpenGift();
    }
};

TEST_F(DailyGiftScenario, AFirstVisitOffersDayOneAndTheIconSaysSo) {
    // The test creates the icon itself, apart from any scene layout, and therefore destroys it at
    // the end.
    eng::GameObject* icon = eng::Prefabs::Instantiate("UI_Button_DailyGift");
    ASSERT_NE(icon, nullptr);
    auto* button = icon->GetComponent<UI_Button_DailyGift>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Alert()->ActiveSelf());
    button->OnButton();
    StepFor(0.6);
    UI_DailyGift* popup = Main::UI()->GetPopup<UI_DailyGift>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Cells().size(), 7u);
    EXPECT_EQ(Calendar(popup), (std::pair<std::vector<int>, std::vector<int>>{{1}, {}}));
    EXPECT_TRUE(Gift().dailyVisit);
    Shot("daily_gift_first");

    // Day 1 pays two currencies, 30 energy and 100 gold, so both balances are read before the tap.
    const int64_t energy = Prefs::Get<CurrencyPrefs>()->Energy().Value();
    const int64_t gold = Prefs::Get<CurrencyPrefs>()->Gold().Value();
    ASSERT_TRUE(h->TapObject("UI_DailyGift/Popup/Day_1/button_Highlight").Ok());
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Energy().Value(), energy + 30);
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), gold + 100);
    // The same icon instance must lose its alert as a result of the claim; the test does not
    // refresh it.
    EXPECT_FALSE(button->Alert()->ActiveSelf());
    StepFor(0.6);
    Shot("daily_gift_collected");
    eng::GameObject::Destroy(icon);
}

TEST_F(DailyGiftScenario, ADayIsTakenOncePerUtcDayAndMissedDaysCostNothing) {
    // A stored day of 3 means day 3 is the next to collect and days 1 and 2 count as done.
    Gift().day = 3;
    UI_DailyGift* popup = OpenGift();
    ASSERT_NE(popup, nullptr);
    // The energy balance before the claim; day 3 adds 50 to it, and the later checks expect that
    // sum to stay unchanged.
    const int64_t dia = Prefs::Get<CurrencyPrefs>()->Energy().Value();
    Collect(popup);
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Energy().Value(), dia + 50);
    // A second press within the same opening grants nothing.
    popup->Cells()[2]->HighlightButton()->ComponentButton()->OnClick().Raise();
    // Calling the receive method directly must be refused as well, so the once-a-day rule does not
    // depend on the button being hidden.
    EXPECT_FALSE(popup->OnReceive());
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Energy().Value(), dia + 50);
    popup->Set();
    EXPECT_EQ(Calendar(popup), (std::pair<std::vector<int>, std::vector<int>>{{}, {1, 2, 3}}));

    // Two days later day 4 is still the next one.
    popup->Close();
    StepFor(0.5);
    // Moves on by 172,800 seconds. The calendar advances by claims, not by elapsed days, so day 4
    // is offered rather than day 5.
    h->AdvanceUtc(2 * 24 * 3600);
    popup = OpenGift();
    EXPECT_EQ(Calendar(popup), (std::pair<std::vector<int>, std::vector<int>>{{4}, {1, 2, 3}}));
}

TEST_F(DailyGiftScenario, AfterDaySevenTheCalendarStartsOverOnTheNextDay) {
    Gift().day = 7;
    UI_DailyGift* popup = OpenGift();
    ASSERT_NE(popup, nullptr);
    Collect(popup);
    // The stored day goes one past the last cell instead of wrapping at once. That keeps all seven
    // days marked done for the rest of the day; the return to day 1 shows only after the date
    // changes.
    EXPECT_EQ(Gift().day, 8);
    EXPECT_TRUE(Gift().day7Received);
    popup->Set();
    EXPECT_EQ(Calendar(popup).first, std::vector<int>{});
    EXPECT_EQ(Calendar(popup).second.size(), 7u);
    NextDay(popup);
    EXPECT_EQ(Calendar(popup), (std::pair<std::vector<int>, std::vector<int>>{{1}, {}}));
}

TEST_F(DailyGiftScenario, TheReceiveEventNamesTheDayOfTheMonthOfTheFirstSession) {
    // The conversion can fail, so it is asserted before its value is used. The date is 15 March,
    // and 15 is the number expected in the event.
    const auto first = eng::Calendar::ToTicks(2026, 3, 15, 10, 0);
    ASSERT_TRUE(first);
    Prefs::Get<PlayPrefs>()->SetFirstSessionTime(eng::Calendar::ToBinaryUtc(*first));
    UI_DailyGift* popup = OpenGift();
    ASSERT_NE(popup, nullptr);
    Collect(popup);
    const auto events = Tracked("te_daily_gift_receive");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].properties["daily_gift_id"], "daily_basic");
    EXPECT_EQ(events[0].properties["day_index"], 1);
    EXPECT_EQ(events[0].properties["is_looping"], true);
    // The value is the day of the month of the first session, not a count of elapsed days: a first
    // session on 15 March gives 15 whatever today's date is.
    EXPECT_EQ(events[0].properties["days_since_install"], 15);
    // Two entries, matching the energy and gold that day 1 pays.
    EXPECT_EQ(events[0].properties["reward_info"].size(), 2u);
}

class DailyQuestScenario : public BoardPopupScenario {
protected:
    static DailyQuestPrefs* Quests() { return Prefs::Get<DailyQuestPrefs>(); }
    /// Counts enough of the quest's action to complete it (and `extra` more).
    static void Complete(const QuestProperty* quest, int extra = 0) {
        // Adds the whole goal in one log entry whatever was counted before, so a goal of 10 with
        // extra 3 adds 13. An open popup needs Set() afterwards to be checked against the new
        // count.
        Prefs::Get<ActionLogPrefs>()->Action(quest->actionType, "", int32_t(quest->goal) + extra);
    }
};

// All five quests are completed before the popup opens. Completion alone does not unlock the total
// reward: after four claims it still reads "4 / 5" and the button stays locked; the fifth claim
// unlocks it.
TEST_F(DailyQuestScenario, TheTotalRewardWaitsForEveryClaimThenPaysOnce) {
    const std::vector<const QuestProperty*> today = Quests()->GetTodayQuestProperties();
    ASSERT_EQ(today.size(), 5u);
    for (const QuestProperty* quest : today)
        Complete(quest);
    UI_DailyQuest* popup = Open<UI_DailyQuest>([](UI_DailyQuest* p) { p->Set(); });
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Cells().size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        popup->Cells()[i]->OnReward();
    EXPECT_EQ(TextOf(popup, "text_Progress"), "4 / 5");
    EXPECT_FALSE(popup->TotalRewardButton()->ComponentButton()->Interactable());
    EXPECT_FALSE(popup->TotalAlert()->ActiveSelf());
    Shot("daily_quest_four");

    popup->Cells()[4]->OnReward();
    EXPECT_TRUE(popup->TotalRewardButton()->ComponentButton()->Interactable());
    EXPECT_TRUE(popup->TotalAlert()->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->Slider()->Value(), 1.0f);

    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    const int stored = storage->Count();
    ASSERT_TRUE(h->TapObject("UI_DailyQuest/Popup/Total/button_TotalReward").Ok());
    // By now the tap has taken the reward, so this direct call tests the method's own refusal. The
    // storage count must rise by 1, not 2.
    popup->OnTotalReward();
    EXPECT_EQ(storage->Count(), stored + 1);
    EXPECT_EQ(storage->Peek(), (IntPair{10, 1}));
    EXPECT_EQ(TextOf(popup, "text_Progress"), FeatureUi::General("daily_quest_receive_complete"));
    EXPECT_FALSE(popup->TotalRewardButton()->ComponentButton()->Interactable());
}

TEST_F(DailyQuestScenario, AQuestShowsItsProgressCappedAndPaysOnceWhenReached) {
    const std::vector<const QuestProperty*> today = Quests()->GetTodayQuestProperties();
    ASSERT_FALSE(today.empty());
    const QuestProperty* quest = today[0];
    UI_DailyQuest* popup = Open<UI_DailyQuest>([](UI_DailyQuest* p) { p->Set(); });
    ASSERT_NE(popup, nullptr);
    UI_DailyQuest_Cell* cell = popup->Cells()[0];
    EXPECT_FALSE(cell->RewardButton()->GetGameObject()->ActiveSelf());
    // Not reached: a claim pays nothing.
    const int64_t gold = Prefs::Get<CurrencyPrefs>()->Gold().Value();
    const int64_t dia = Prefs::Get<CurrencyPrefs>()->Dia().Value();
    const int64_t energy = Prefs::Get<CurrencyPrefs>()->Energy().Value();
    const int stored = Prefs::Get<ItemStoragePrefs>()->Count();
    // Adds up the changes in gold, diamonds, energy and stored items since the readings above, so
    // one number serves whichever kind of reward today's first quest has.
    auto paid = [&] {
        CurrencyPrefs* c = Prefs::Get<CurrencyPrefs>();
        return (c->Gold().Value() - gold) + (c->Dia().Value() - dia) + (c->Energy().Value() - energy) +
               (Prefs::Get<ItemStoragePrefs>()->Count() - stored);
    };
    cell->OnReward();
    EXPECT_EQ(paid(), 0);

    // Goes 3 past the goal to test the cap: for a goal of 10 the text must read "10 / 10", not "13
    // / 10", and the slider must stop at 1.
    Complete(quest, 3);
    popup->Set();
    // Fetched again after Set() so that the checks do not rely on the earlier pointer still being
    // the cell on show.
    cell = popup->Cells()[0];
    EXPECT_EQ(TextOf(cell, "text_MissionProgress"), fmt::format("{0} / {0}", quest->goal));
    EXPECT_FLOAT_EQ(cell->MissionSlider()->Value(), 1.0f);
    ASSERT_TRUE(cell->RewardButton()->GetGameObject()->ActiveSelf());
    cell->OnReward();
    cell->OnReward();
    // USE_DIA and USE_ENERGY quests change the balance they count; the reward is what the table gives.
    EXPECT_TRUE(Quests()->IsQuestRewardClaimed(quest->id));
    EXPECT_FALSE(cell->RewardButton()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(cell->Complete()->ActiveSelf());
    EXPECT_FALSE(cell->RewardCell()->GetGameObject()->ActiveSelf());
    // A board item counts as 1 because it adds one entry to the storage; a currency reward adds
    // its full quantity.
    EXPECT_EQ(paid(), quest->rewardItem.rewardType == RewardType::BoardItem ? 1 : quest->rewardItem.qty);
    const auto events = Tracked("te_daily_quest_reward_claim");
    // OnReward was called three times, once too early and once too often, and only the successful
    // call may send an event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].properties["quest_id"], quest->id);
    EXPECT_EQ(events[0].properties["daily_quest_total_count"], 5);
}

} // namespace
