/*
 * Checks the rules of the records that track progress over time: order waves, customer quests,
 * gift calendars and daily quests. The tests call the records directly and move the UTC clock or
 * the time zone by hand, so that days pass without waiting. Daily quests draw on two records: the
 * action log counts what the player did, and the quest record measures progress from the counts it
 * found when the day's quests were chosen.
 */
#include <algorithm>
#include <set>

#include "data/QuestProperty.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"
#include "tests/game/data/Prefs/RecordFill.h"

namespace {

using eng::Calendar;

constexpr int64_t DAY = Calendar::TICKS_PER_DAY;
constexpr int64_t HOUR = Calendar::TICKS_PER_HOUR;

class ProgressRecordsTest : public PrefsTest {
protected:
    // The zone is set through static calls and would outlive the test, so it is put back before
    // the world is torn down.
    void TearDown() override {
        Calendar::UseSystemZone();
        PrefsTest::TearDown();
    }
    /// Counts the quest's action until it reaches its goal.
    void Complete(int id) {
        const QuestProperty* row = Prefs::Get<DailyQuestPrefs>()->GetQuestProperty(id);
        ASSERT_NE(row, nullptr);
        Prefs::Get<ActionLogPrefs>()->Action(row->actionType, "", int32_t(row->goal));
    }
};

TEST_F(ProgressRecordsTest, OrderWavesMarkChangesAsTheirRulesSay) {
    OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    // A fresh record already has these values, and the order to remove is not in its list, so none
    // of the three calls changes anything or marks the record.
    EXPECT_EQ(orders->CurrentWave(), 1);
    orders->SetCurrentWave(1);
    orders->SetCurrentOrderIdx(0);
    orders->RemoveOrder(std::make_shared<OrderData>());
    EXPECT_FALSE(PrefSystem::IsDirty("OrderPrefs"));
    orders->SetLastWaveStartTime(0);
    EXPECT_TRUE(PrefSystem::IsDirty("OrderPrefs")) << "the wave start always marks";
}

TEST_F(ProgressRecordsTest, TheWaveStartReadsAsPlainTicksInBothStoredForms) {
    OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    const int64_t ticks = eng::UtcClock::NowTicks();
    struct Case {
        const char* form;
        int64_t stored;
    };
    // The same moment is stored once as plain ticks and once with the kind bit; reading gives the
    // plain ticks for both. Zero stands for no start yet and has to stay zero.
    for (const Case& c :
         {Case{"plain ticks", ticks}, Case{"ticks with the UTC kind bit", Calendar::ToBinaryUtc(ticks)},
          Case{"never", 0}}) {
        orders->SetLastWaveStartTime(c.stored);
        EXPECT_EQ(orders->LastWaveStartTime(), c.stored == 0 ? 0 : ticks) << c.form;
    }
}

TEST_F(ProgressRecordsTest, AnOrdersFirstShownTimeIsKeptUntilTheOrdersAreRemoved) {
    OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    orders->SetCreateOrderTime(4);
    eng::UtcClock::Advance(90 * Calendar::TICKS_PER_SECOND);
    // The second call for the same index 90 seconds later must not replace the first time, or the
    // exposure would read 0 instead of 90. An index that was never shown, such as 5, also reads 0.
    orders->SetCreateOrderTime(4);
    EXPECT_DOUBLE_EQ(orders->GetOrderExposureTime(4), 90.0);
    EXPECT_EQ(orders->GetOrderExposureTime(5), 0.0);
    orders->AddOrder(std::make_shared<OrderData>());
    // Removing the orders drops the shown times with them. Were the old time kept, the last check
    // would still read 90 seconds.
    orders->RemoveAllOrders();
    EXPECT_TRUE(orders->Orders().empty());
    orders->SetCreateOrderTime(4);
    EXPECT_EQ(orders->GetOrderExposureTime(4), 0.0) << "a new time from now";
}

TEST_F(ProgressRecordsTest, CustomerQuestsOnlyMoveForward) {
    CustomerQuestPrefs* quests = Prefs::Get<CustomerQuestPrefs>();
    quests->StartQuest(1);
    quests->AddQuestProgress(1, 3);
    quests->FinishQuest(1);
    // Starting a finished quest again does not reopen it, and its progress of 3 is back at 0.
    quests->StartQuest(1);
    EXPECT_EQ(quests->GetQuestData(1).state, CustomerQuestState::Finished);
    EXPECT_EQ(quests->GetQuestData(1).progress, 0);
    EXPECT_FALSE(quests->IsActiveExist(1));

    LoseFocusAndWait();
    // Quest 2 was never started, so finishing it has no effect on its state. The lookup still adds
    // an entry for it, and that alone marks the record.
    quests->FinishQuest(2);
    EXPECT_TRUE(PrefSystem::IsDirty("CustomerQuestPrefs")) << "looking the quest up created it";
    EXPECT_EQ(quests->GetQuestData(2).state, CustomerQuestState::NotOpened);

    // Progress is counted for a quest that is not open yet, but it does not open the quest.
    quests->AddQuestProgress(3, 5);
    EXPECT_EQ(quests->GetQuestData(3).state, CustomerQuestState::NotOpened);
    EXPECT_EQ(quests->GetQuestData(3).progress, 5);
    // Started as 7 and then 3, yet listed as 3 and 7: the result follows the ids, not the order of
    // starting.
    quests->StartQuest(7);
    quests->StartQuest(3);
    EXPECT_EQ(quests->GetActiveQuests(), (std::vector<int>{3, 7}));
}

TEST_F(ProgressRecordsTest, ALoopingGiftCalendarRestartsTheDayAfterItsLastGift) {
    DailyGiftPrefs* gifts = Prefs::Get<DailyGiftPrefs>();
    // This query is not read-only: asking whether a gift is due can update the calendar's entry,
    // which marks the record.
    EXPECT_TRUE(gifts->CanReceive(DailyGiftPrefs::DAILY_BASIC, true));
    EXPECT_TRUE(PrefSystem::IsDirty("DailyGiftPrefs"));
    // A local copy is edited; the record sees the changes only when UpdateData hands them back.
    DailyGiftData claim = gifts->GetData(DailyGiftPrefs::DAILY_BASIC);
    claim.dailyVisit = true; // the popup opened, then the day-7 gift was taken
    // Day 8 is one past the seventh and last gift, so the calendar has run out.
    claim.day = 8;
    claim.dailyReceived = true;
    claim.day7Received = true;
    gifts->UpdateData(DailyGiftPrefs::DAILY_BASIC, claim);
    EXPECT_FALSE(gifts->CanReceive(DailyGiftPrefs::DAILY_BASIC, true)) << "taken today";
    EXPECT_FALSE(gifts->CanReceive(DailyGiftPrefs::DAILY_BASIC, true));

    eng::UtcClock::Advance(DAY);
    // The date change is noticed when CanReceive is called. With looping on, day 8 wraps to day 1;
    // the next test passes false and stays on 8.
    EXPECT_TRUE(gifts->CanReceive(DailyGiftPrefs::DAILY_BASIC, true));
    EXPECT_EQ(gifts->GetData(DailyGiftPrefs::DAILY_BASIC).day, 1);
}

TEST_F(ProgressRecordsTest, ACalendarThatDoesNotLoopStopsAfterDaySeven) {
    DailyGiftPrefs* gifts = Prefs::Get<DailyGiftPrefs>();
    // The key is the prefix followed by the event's name, and it has to match the event type reset
    // below for that reset to reach this calendar.
    const std::string key = std::string(DailyGiftPrefs::MINIBOARD_PREFIX) + "snowflake";
    DailyGiftData claim = gifts->GetData(key);
    claim.day = 8;
    claim.dailyReceived = true;
    claim.day7Received = true;
    gifts->UpdateData(key, claim);
    for (int day = 0; day < 3; ++day) {
        eng::UtcClock::Advance(DAY);
        EXPECT_FALSE(gifts->CanReceive(key, false));
        EXPECT_EQ(gifts->GetData(key).day, 8);
    }
    // A new run of the event starts its calendar anew.
    Prefs::Get<MiniBoardEventPrefs>()->ResetEventBoard(MiniBoardEventType::SnowFlake, "2027-01-05");
    EXPECT_TRUE(gifts->CanReceive(key, false));
    EXPECT_EQ(gifts->GetData(key).day, 1);
}

TEST_F(ProgressRecordsTest, TheQuestsOfALocalDateAreAlwaysTheSame) {
    DailyQuestPrefs* daily = Prefs::Get<DailyQuestPrefs>();
    ASSERT_EQ(daily->GetTodayQuestProperties().size(), 5u);
    // A copy, so the ids are still there for comparison after Clear empties the record's own list.
    const std::vector<int32_t> today = daily->TodayQuestIds();
    EXPECT_EQ(std::set<int32_t>(today.begin(), today.end()).size(), 5u);
    for (int32_t id : today)
        EXPECT_EQ(daily->GetQuestProperty(id)->questType, QuestType::Daily);

    daily->Clear(); // the list is lost: chosen again, the same five in the same order
    EXPECT_EQ(daily->GetTodayQuestProperties().size(), 5u);
    EXPECT_EQ(daily->TodayQuestIds(), today);
}

// At an offset of 540 minutes, 20:00 UTC on the 26th is 05:00 on the 27th. At offset 0, ten hours
// later is 06:00 on the 27th, so the seed is equal; 20:00 on the 26th without the offset is
// another local date and gives another seed.
TEST_F(ProgressRecordsTest, TheQuestSeedFollowsTheDevicesLocalDate) {
    Calendar::SetZoneOffsetMinutes(540);
    const int64_t lateEvening = *Calendar::ToTicks(2026, 12, 26, 20);
    eng::UtcClock::Freeze(lateEvening); // already the 27th in UTC+9
    const int32_t seed = DailyQuestPrefs::TodaySeed();
    Calendar::SetZoneOffsetMinutes(0);
    eng::UtcClock::Freeze(lateEvening + 10 * HOUR);
    EXPECT_EQ(DailyQuestPrefs::TodaySeed(), seed);
    eng::UtcClock::Freeze(lateEvening);
    EXPECT_NE(DailyQuestPrefs::TodaySeed(), seed);
}

TEST_F(ProgressRecordsTest, QuestProgressCountsOnlyActionsAfterTheSelection) {
    DailyQuestPrefs* daily = Prefs::Get<DailyQuestPrefs>();
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    // These actions come before the selection and must not count. For a quest on one of these
    // types the log ends at 5, of which only the last 2 are progress.
    for (int i = 0; i < 3; ++i) {
        log->Action(GameActionType::MERGE, "", 1);
        log->Action(GameActionType::ORDER_COMPLETE, "", 1);
        log->Action(GameActionType::USE_ENERGY, "", 1);
    }
    daily->GetTodayQuestProperties();
    const int32_t id = daily->TodayQuestIds().front();
    const GameActionType action = daily->GetQuestProperty(id)->actionType;
    log->Action(action, "", 1);
    log->Action(action, "", 1);
    EXPECT_EQ(daily->GetQuestProgress(id), 2);
}

TEST_F(ProgressRecordsTest, RewardsAreClaimedOnlyForTodaysCompletedQuests) {
    DailyQuestPrefs* daily = Prefs::Get<DailyQuestPrefs>();
    daily->GetTodayQuestProperties();
    const std::vector<int32_t> today = daily->TodayQuestIds();
    int32_t other = 0;
    // Looks for the first existing quest among ids 1 to 20 that was not chosen today; 0 means that
    // none was found.
    for (int id = 1; id <= 20 && !other; ++id)
        if (daily->GetQuestProperty(id) && std::find(today.begin(), today.end(), id) == today.end())
            other = id;
    ASSERT_NE(other, 0);
    Complete(other);
    daily->ClaimReward(other);
    EXPECT_FALSE(daily->IsQuestRewardClaimed(other));

    for (int32_t id : today)
        Complete(id);
    EXPECT_EQ(daily->GetCompletedQuestCount(), 5);
    EXPECT_TRUE(daily->HasClaimableQuest());
    // Claims all but the last: with five quests, i runs from 0 to 3, which leaves one completed
    // quest unclaimed.
    for (size_t i = 0; i + 1 < today.size(); ++i)
        daily->ClaimReward(today[i]);
    EXPECT_FALSE(daily->CanClaimTotalReward()) << "one complete quest is still unclaimed";
    daily->ClaimReward(today.back());
    EXPECT_EQ(daily->GetClaimedQuestCount(), 5);
    EXPECT_TRUE(daily->CanClaimTotalReward());
    daily->ClaimTotalReward();
    EXPECT_TRUE(daily->IsTotalRewardClaimed());
    EXPECT_FALSE(daily->CanClaimTotalReward());

    // The next UTC day chooses again, from the counts of that moment.
    eng::UtcClock::Advance(DAY);
    // No selection call is needed after the day changes; the getters already answer for the new
    // day. The logged actions remain, but the new quests start from those counts, so none of them
    // is complete.
    EXPECT_FALSE(daily->IsTotalRewardClaimed());
    EXPECT_EQ(daily->GetCompletedQuestCount(), 0);
}

} // namespace
