/*
 * Checks the life of a customer quest: opened by a wave start, advanced by items handed in, its
 * goals claimed one by one, then finished. The manager works on three sources that the cases
 * control: the quest table, the saved quest record and the saved wave number. Some cases call the
 * manager directly, others reach it through the order waves, the board items or the BoardServices
 * hooks, to show that these are connected to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "board/model/ItemCustomerQuest.h"
#include "board/orders/CustomerQuestManager.h"
#include "data/CustomerQuestSO.h"
#include "data/LoadTable.h"
#include "data/Prefs/CustomerQuestPrefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "OrderFixture.h"

// Records what the manager announces: `popups` keeps each quest id with its start flag in call
// order, and `invokes` counts the quest events.
class CustomerQuestManagerTest : public OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        // A fatal assertion ends only the function it stands in, so without this check the set-up
        // would go on with an unfinished base fixture.
        if (HasFatalFailure()) return;
        Quests().SetOpenQuestPopup([this](int id, bool isStart) { popups.emplace_back(id, isStart); });
        GameEvents::OnCustomerQuestInvoke.Add(this, [this] { ++invokes; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        GameEvents::OnCustomerQuestInvoke.Remove(this);
        auto& rows = LoadTable<CustomerQuestSO>(CustomerQuestManager::TABLE_PATH)->properties;
        // The loaded table outlives a single case. Rows from AddRow would otherwise stay in it and
        // change the quests later cases find.
        std::erase_if(rows, [](const auto& row) { return row && row->id >= 90; });
        OrderFixture::TearDown();
    }

    CustomerQuestManager& Quests() { return *Main::CustomerQuest(); }
    CustomerQuestPrefs& QuestRecord() { return *Prefs::Get<CustomerQuestPrefs>(); }
    CustomerQuestState State(int id) { return QuestRecord().GetQuestData(id).state; }
    // The event carries no wave number, so the saved wave must be set before it is raised.
    void WaveStarts(int wave) {
        Saved().SetCurrentWave(wave);
        GameEvents::OnNewWaveStart.Raise();
    }
    /// A further table row for the run of one test (removed at tear-down).
    void AddRow(int id, int generator, int group) {
        auto row = std::make_shared<CustomerQuestProperty>();
        // Must be 90 or higher, as tear-down finds the added rows by that limit.
        row->id = id;
        // Far above the waves raised here, so an added row does not open by itself and has to be
        // started with StartQuest.
        row->triggerWave = 99;
        row->generatorId = generator;
        row->mergeItemGroup = group;
        LoadTable<CustomerQuestSO>(CustomerQuestManager::TABLE_PATH)->properties.push_back(row);
    }

    std::vector<std::pair<int, bool>> popups;
    int invokes = 0;
};

// Quest 1 becomes due at wave 5: wave 4 opens nothing. When several triggers have been passed,
// each wave start opens one quest, so four starts at wave 25 give 1, 2, 3 and then nothing more.
// One start therefore never brings up two popups.
TEST_F(CustomerQuestManagerTest, AtMostOneQuestOpensPerWaveStartInTableOrder) {
    struct Case {
        const char* name;
        std::vector<int> waves;
        std::vector<int> opened;
    };
    const std::vector<Case> cases = {
        {"before the first trigger", {4}, {}},
        {"at the trigger", {5}, {1}},
        {"passed triggers open one per start", {25, 25, 25, 25}, {1, 2, 3}},
        {"a later wave opens the next", {6, 13}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved quest states carry over between rows, so the record is cleared along with the
        // two counters.
        QuestRecord().Clear();
        popups.clear();
        invokes = 0;
        for (int wave : c.waves)
            WaveStarts(wave);
        std::vector<std::pair<int, bool>> expected;
        for (int id : c.opened) {
            expected.emplace_back(id, true);
            EXPECT_EQ(State(id), CustomerQuestState::Active) << id;
        }
        EXPECT_EQ(popups, expected);
        EXPECT_EQ(invokes, int(c.opened.size()));
        EXPECT_EQ(Quests().GetActiveQuests(), c.opened);
    }
}

TEST_F(CustomerQuestManagerTest, TheOrderWaveAdvanceOpensTheQuest) {
    Build();
    Orders().LoadWave(4);
    Orders().RemoveAllOrders();
    // With no orders standing and an index beyond the orders of wave 4, the wave counts as used
    // up, and the check below moves on to wave 5, where quest 1 is due.
    Saved().SetCurrentOrderIdx(100);

    Orders().CheckNextWave();

    EXPECT_EQ(Saved().CurrentWave(), 5);
    EXPECT_EQ(popups, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(State(1), CustomerQuestState::Active);
}

// Quest 1 has three goals. Progress 3 reaches the first two, and the last, index 2, needs 5. The
// goals are addressed by index, not by the progress they need.
TEST_F(CustomerQuestManagerTest, GoalsAreClaimedOnceReachedAndTheQuestFinishes) {
    Quests().StartQuest(1);
    for (int i = 0; i < 3; ++i)
        Quests().AddProgress(1);
    EXPECT_EQ(Quests().GetProgress(1), 3);
    EXPECT_EQ(Quests().GetTotalGoalCount(1), 3);
    EXPECT_EQ(Quests().GetCompletedGoalCount(1), 2);
    EXPECT_TRUE(Quests().AnyUnclaimed(1));
    EXPECT_FALSE(Quests().CanClaimGoalReward(1, 2)) << "goal 5 is not reached";

    eng::LogCapture log;
    Quests().ClaimGoalReward(1, 0);
    EXPECT_TRUE(Quests().IsGoalRewardClaimed(1, 0));
    // A second claim of the same goal is refused with a log line instead of paying again.
    Quests().ClaimGoalReward(1, 0);
    EXPECT_TRUE(log.Contains("[CustomerQuestManager] Cannot claim goal reward: Quest 1, Goal 0"));
    Quests().ClaimGoalReward(1, 1);
    // Only goals already reached count as unclaimed, so this is false although the third goal is
    // still open and IsAllClaimed is false too.
    EXPECT_FALSE(Quests().AnyUnclaimed(1));
    EXPECT_FALSE(Quests().IsAllClaimed(1));

    // Two more steps bring the progress from 3 to 5, which reaches the last goal.
    Quests().AddProgress(1);
    Quests().AddProgress(1);
    Quests().ClaimGoalReward(1, 2);
    EXPECT_TRUE(Quests().IsAllClaimed(1));

    // Finishing wipes the progress and the claims, so IsAllClaimed turns false again and must be
    // asked before this call.
    Quests().FinishQuest(1);
    EXPECT_FALSE(Quests().IsAllClaimed(1));
    EXPECT_EQ(Quests().GetProgress(1), 0);
    Quests().AddProgress(1);
    EXPECT_EQ(Quests().GetProgress(1), 0) << "a finished quest makes no progress";

    // An id that is not in the table gives zero or false instead of failing.
    EXPECT_EQ(Quests().GetTotalGoalCount(42), 0);
    EXPECT_FALSE(Quests().AnyUnclaimed(42));
    EXPECT_FALSE(Quests().CanClaimGoalReward(42, 0));
}

// Both items are at their top level 3. The one for quest 2, which was never opened, leaves the
// board as well but adds no progress.
TEST_F(CustomerQuestManagerTest, HandingInATopLevelQuestItem) {
    Quests().StartQuest(1);
    BoardServices::customerQuestCellPosition = [](int) {
        return std::optional<eng::Vec3>(eng::Vec3{0, 0, 0});
    };
    struct Case {
        const char* name;
        int x, group, questId, progress;
    };
    const std::vector<Case> cases = {{"active quest", 2, 501, 1, 1}, {"quest not opened", 3, 502, 2, 0}};
    for (const Case& c : cases)
        Put(c.x, 2, MakeItem(c.group, 3, ItemType::CustomerQuest));
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = std::dynamic_pointer_cast<ItemCustomerQuest>(GetBoard().At(c.x, 2)->GetItem());
        ASSERT_NE(item, nullptr);
        // The item finds its quest row by group even when that quest is not active.
        ASSERT_NE(item->QuestProperty(), nullptr);
        EXPECT_EQ(item->QuestProperty()->id, c.questId);

        item->GetProgress().Forget("hand in");
        EXPECT_EQ(Quests().GetProgress(c.questId), c.progress);
        EXPECT_EQ(GetBoard().At(c.x, 2)->GetItem(), nullptr) << "the item is handed in either way";
    }
    // The hand-ins were started without waiting, so frames are run to let their flights finish
    // before tear-down.
    h->Step(60);
}

// Row 91 shares generator 100 and group 501 with quest 1 and stands behind it in the table. A
// lookup that stopped at the first match would keep returning the finished quest 1.
TEST_F(CustomerQuestManagerTest, ALaterQuestOnTheSameGeneratorRunsOnceItIsActive) {
    AddRow(91, 100, 501);
    const CustomerQuestProperty* row = nullptr;
    // False means no active quest, yet `row` is still filled, so callers must go by the return
    // value and not by the pointer.
    EXPECT_FALSE(Quests().TryGetActiveQuest(100, row));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 1) << "no quest active: the first row";

    Quests().StartQuest(1);
    Quests().FinishQuest(1);
    Quests().StartQuest(91);

    EXPECT_TRUE(Quests().TryGetActiveQuest(100, row));
    EXPECT_EQ(row->id, 91);
    ASSERT_NE(Quests().GetQuestPropertyByGroup(501), nullptr);
    EXPECT_EQ(Quests().GetQuestPropertyByGroup(501)->id, 91);
    // The hook reports the other way round from the manager: it returns the row and puts the
    // active state into the argument.
    bool active = false;
    ASSERT_TRUE(BoardServices::tryGetActiveQuest);
    EXPECT_EQ(BoardServices::tryGetActiveQuest(100, active)->id, 91);
    EXPECT_TRUE(active);
}
