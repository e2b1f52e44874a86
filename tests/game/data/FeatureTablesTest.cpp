/*
 * Tests for the smaller feature tables and their row classes: inventory slots, quests, daily
 * gifts, event periods, passes and levels. The table tests fill typed rows by hand and pass them
 * to AddItem, then query the table; the row tests feed a map of cells to FromCsv instead. What
 * differs between tables is the treatment of duplicates and of rows of another class, so each
 * table's rule is pinned separately. The schedule tests also depend on the process-wide UTC clock,
 * which they freeze and must release afterwards.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "data/CustomerQuestSO.h"
#include "data/DailyGiftDataSO.h"
#include "data/DailyQuestSO.h"
#include "data/InventoryDataSO.h"
#include "data/LevelUpDataSO.h"
#include "data/MiniBoardEventScheduleSO.h"
#include "data/PassDataSO.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "tests/game/data/DataPrinters.h"

namespace {

std::shared_ptr<InventoryProperty> Slot(int idx, int64_t cost) {
    auto row = std::make_shared<InventoryProperty>();
    row->idx = idx;
    row->cost = cost;
    return row;
}

// The ad cost of a slot is derived from the cost of the slot after it. The expected numbers fit a
// tenth of that cost, rounded down but at least 1: 45 gives 4, 5 gives 1, and 360 gives 36. A slot
// without a row costs 360, which is why both slot 40 and the missing slot 8 lead to that number.
TEST(InventoryDataSO, CostsAndAdViews) {
    InventoryDataSO table;
    table.AddItem(Slot(5, 20));
    table.AddItem(Slot(6, 45));
    table.AddItem(Slot(7, 5));
    table.AddItem(Slot(5, 25));
    EXPECT_EQ(table.GetCost(5), 25) << "a later row of the same slot replaces the earlier";
    EXPECT_EQ(table.GetCost(40), 360);
    EXPECT_EQ(table.GetAdCost(5), 4) << "from slot 6 costing 45";
    EXPECT_EQ(table.GetAdCost(6), 1) << "from slot 7 costing 5";
    EXPECT_EQ(table.GetAdCost(7), 36) << "slot 8 is absent: 360";
}

// Numbers are stored as int32_t cells and lists as text, so FromCsv has to handle both kinds. The
// id 1 reappears in the expected error message of the mismatch test.
CsvRowMap QuestRow(const char* goals, const char* rewards) {
    return {{"id", int32_t(1)},
            {"trigger_wave", int32_t(5)},
            {"generator_id", int32_t(100)},
            {"merge_item_group", int32_t(501)},
            {"complete_goals", goals},
            {"complete_rewards", rewards},
            {"clear_rewards", "[(Dia,0,30),(Energy,0,50)]"}};
}

TEST(CustomerQuestProperty, GoalsPairWithRewardsByPosition) {
    CustomerQuestProperty quest;
    eng::LogCapture capture;
    ASSERT_TRUE(quest.FromCsv(QuestRow("[1,3,5]", "[(Gold,0,100),(Dia,0,10),(BoardItem,10_2,1)]")));
    // Equal counts must log nothing, which keeps the warning meaningful for real mismatches.
    EXPECT_TRUE(capture.Lines().empty());
    ASSERT_EQ(quest.goals.size(), 3u);
    // The index is the zero-based position in the list, so the third goal, 5, has index 2 and
    // takes the third reward.
    EXPECT_EQ(quest.goals[2].index, 2);
    EXPECT_EQ(quest.goals[2].goal, 5);
    EXPECT_EQ(quest.goals[2].reward, RewardItem(RewardType::BoardItem, "10_2", 1));
    EXPECT_EQ(quest.clearRewards.size(), 2u);
    EXPECT_EQ(quest.triggerWave, 5);
    EXPECT_EQ(quest.mergeItemGroup, 501);
}

// Both directions log the count warning, but they end differently. Two goals with three rewards
// still load, with two pairs; three goals with one reward fail the row, because a goal may not go
// without a reward.
TEST(CustomerQuestProperty, CountMismatch) {
    CustomerQuestProperty quest;
    {
        // The inner scope ends this capture before the next one starts, so the second half is
        // judged by its own lines.
        eng::LogCapture capture;
        ASSERT_TRUE(quest.FromCsv(QuestRow("[1,3]", "[(Gold,0,100),(Dia,0,10),(Dia,0,20)]")));
        EXPECT_TRUE(capture.ContainsExact("Wrong number of groups"));
        EXPECT_EQ(quest.goals.size(), 2u) << "surplus rewards are ignored";
    }
    eng::LogCapture capture;
    // Goal 0 takes the single reward, so goal 1 is the first without one and is the one named in
    // the message.
    EXPECT_FALSE(quest.FromCsv(QuestRow("[1,3,5]", "[(Gold,0,100)]")));
    EXPECT_TRUE(
        capture.InOrder({"Wrong number of groups", "[CustomerQuestProperty] quest 1: goal 1 has no reward"}));
}

TEST(CustomerQuestSO, AppendsInTableOrder) {
    CustomerQuestSO table;
    table.AddItem(std::make_shared<CustomerQuestProperty>());
    // A row of another class still takes a place, as a null entry, so code that walks the
    // properties must expect null.
    table.AddItem(std::make_shared<InventoryProperty>());
    ASSERT_EQ(table.properties.size(), 2u);
    EXPECT_EQ(table.properties[1], nullptr);
}

TEST(DailyGiftDataSO, FirstRowOfTheDay) {
    DailyGiftDataSO table;
    for (int day : {1, 2, 2}) {
        auto row = std::make_shared<DailyGiftProperty>();
        row->day = day;
        // The quantity records how many rows were already in the table, giving 0, 1 and 2. Day 2
        // must therefore answer with 1, its first row, and not with 2.
        row->rewards = {RewardItem(RewardType::Gold, "", static_cast<int64_t>(table.properties.size()))};
        table.AddItem(row);
    }
    ASSERT_NE(table.GetItem(2), nullptr);
    EXPECT_EQ(table.GetItem(2)->rewards[0].qty, 1);
    EXPECT_EQ(table.GetItem(3), nullptr);
}

TEST(DailyQuestSO, TheFirstRowOfAnIdStays) {
    DailyQuestSO table;
    // Both rows share id 7, so the goal, 5 or 9, tells which of them survived.
    for (uint32_t goal : {5u, 9u}) {
        auto row = std::make_shared<QuestProperty>();
        row->id = 7;
        row->goal = goal;
        table.AddItem(row);
    }
    ASSERT_NE(table.GetProperty(7), nullptr);
    EXPECT_EQ(table.GetProperty(7)->goal, 5u);
    EXPECT_EQ(table.GetProperty(8), nullptr);
}

// The action is written in lower case in the table while the enumerator is upper case, so this
// also guards the name matching.
TEST(QuestProperty, FromCsv) {
    const CsvRowMap data = {{"id", int32_t(3)},
                            {"quest_type", "Daily"},
                            {"action_type", "use_energy"},
                            {"goal", int32_t(50)},
                            {"reward_item", "(Energy,0,20)"}};
    QuestProperty row;
    ASSERT_TRUE(row.FromCsv(data));
    EXPECT_EQ(row.questType, QuestType::Daily);
    EXPECT_EQ(row.actionType, GameActionType::USE_ENERGY);
    EXPECT_EQ(row.rewardItem, RewardItem(RewardType::Energy, "", 20));
}

class ScheduleTest : public ::testing::Test {
protected:
    // The frozen clock is shared by the whole process; without this reset later tests would run at
    // a date set here.
    void TearDown() override { eng::UtcClock::UseSystem(); }

    static void SetNow(int year, int month, int day, int hour, int minute, int second) {
        // The result of ToTicks is dereferenced unchecked, so callers must pass a real calendar
        // date.
        eng::UtcClock::Freeze(*eng::Calendar::ToTicks(year, month, day, hour, minute, second));
    }
    static std::shared_ptr<MiniBoardScheduleProperty>
    Period(MiniBoardEventType type, std::vector<int16_t> start, std::vector<int16_t> end) {
        auto row = std::make_shared<MiniBoardScheduleProperty>();
        row->type = type;
        row->startDateShorts = std::move(start);
        row->endDateShorts = std::move(end);
        return row;
    }
};

// The cases sit one second either side of each boundary. The close day belongs to the period in
// full: 7 March 23:59:59 is active and the following midnight is not.
TEST_F(ScheduleTest, ActiveFromStartMidnightToEndOfTheCloseDay) {
    const auto period = Period(MiniBoardEventType::Sakura, {2025, 3, 1}, {2025, 3, 7});
    struct Case {
        int month, day, hour, minute, second;
        bool active;
    };
    const Case cases[] = {
        {2, 28, 23, 59, 59, false},
        {3, 1, 0, 0, 0, true},
        {3, 7, 23, 59, 59, true},
        {3, 8, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetNow(2025, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(period->IsActive(), c.active)
            << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
    EXPECT_EQ(period->startDate(), *eng::Calendar::ToTicks(2025, 3, 1));
    EXPECT_EQ(period->endDate(), *eng::Calendar::ToTicks(2025, 3, 7, 23, 59, 59));
}

// The clock stands inside the period that a valid start would open, so the bad start date alone
// makes it inactive. 2025 is no leap year, so 29 February does not exist, and a list without a day
// is refused too; startDate then yields 0.
TEST_F(ScheduleTest, AnInvalidDateIsNeverActive) {
    SetNow(2025, 3, 1, 12, 0, 0);
    eng::LogCapture capture;
    EXPECT_FALSE(Period(MiniBoardEventType::Easter, {2025, 2, 29}, {2025, 3, 7})->IsActive());
    EXPECT_FALSE(Period(MiniBoardEventType::Easter, {2025, 3}, {2025, 3, 7})->IsActive());
    EXPECT_EQ(Period(MiniBoardEventType::Easter, {2025, 3}, {2025, 3, 7})->startDate(), 0);
    EXPECT_TRUE(capture.Contains("[MiniBoardScheduleProperty] Easter: [2025,2,29] is no calendar date"));
}

TEST_F(ScheduleTest, TheFirstActivePeriodAndTheFirstOfAType) {
    MiniBoardEventScheduleSO table;
    table.AddItem(Period(MiniBoardEventType::SnowFlake, {2025, 1, 1}, {2025, 1, 10}));
    table.AddItem(Period(MiniBoardEventType::Picnic, {2025, 3, 1}, {2025, 3, 20}));
    table.AddItem(Period(MiniBoardEventType::Easter, {2025, 3, 5}, {2025, 3, 9}));
    table.AddItem(Period(MiniBoardEventType::Picnic, {2025, 6, 1}, {2025, 6, 9}));
    table.AddItem(std::make_shared<InventoryProperty>());
    // CustomerQuestSO keeps a null entry in this situation; here the row is skipped, leaving the
    // four periods.
    EXPECT_EQ(table.properties.size(), 4u) << "rows of another class are not added";

    // On 6 March both the first Picnic and Easter are running, and table order decides for Picnic.
    SetNow(2025, 3, 6, 0, 0, 0);
    ASSERT_NE(table.GetActive(), nullptr);
    EXPECT_EQ(table.GetActive()->type, MiniBoardEventType::Picnic);
    SetNow(2025, 2, 1, 0, 0, 0);
    EXPECT_EQ(table.GetActive(), nullptr);
    // This lookup ignores the clock: it is 1 February, yet the first Picnic row is found, with
    // month 3 rather than the 6 of the later row.
    EXPECT_EQ(table.GetTypeProperty(MiniBoardEventType::Picnic)->startDateShorts[1], 3);
    EXPECT_EQ(table.GetTypeProperty(MiniBoardEventType::Sakura), nullptr);
}

// Types 1 to 4 have a list each, while 0 and 5 match none and vanish. Type 4 comes twice to show
// that a list keeps repeated rows of its type.
TEST(PassDataSO, RowsGoToTheListOfTheirTypeOthersAreDropped) {
    PassDataSO table;
    for (int type : {1, 2, 3, 4, 0, 5, 4}) {
        auto row = std::make_shared<PassProperty>();
        row->type = static_cast<PassType>(type);
        table.AddItem(row);
    }
    EXPECT_EQ(table.attendancePass.size(), 1u);
    EXPECT_EQ(table.levelPass.size(), 1u);
    EXPECT_EQ(table.mergePass.size(), 1u);
    EXPECT_EQ(table.orderPass.size(), 2u);
    table.Clear();
    EXPECT_TRUE(table.orderPass.empty());
}

TEST(LevelUpDataSO, ASecondRowOfALevelIsAnErrorAndTheFirstStays) {
    LevelUpDataSO table;
    for (uint32_t exp : {10u, 99u}) {
        auto row = std::make_shared<LevelUpProperty>();
        row->level = 0;
        row->exp = exp;
        table.AddItem(row);
    }
    // The capture starts after the loop has already added level 0 twice, so the expected message
    // must come from this third row.
    eng::LogCapture capture;
    auto again = std::make_shared<LevelUpProperty>();
    table.AddItem(again);
    EXPECT_TRUE(capture.ContainsExact("[LevelUpDataSO] level 0 is given twice; the first row stays"));
    ASSERT_NE(table.GetLevelUpData(0), nullptr);
    EXPECT_EQ(table.GetLevelUpData(0)->exp, 10u);
    EXPECT_EQ(table.GetLevelUpData(1), nullptr);
}

} // namespace
