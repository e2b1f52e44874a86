/*
 * Drives the player's ledger of gold, diamonds, energy, experience and levels, and checks what it
 * stores, shows, logs and asks of other services. An amount has a stored value, which a gain
 * changes at once, and a displayed value, which follows through OnItemReceived when the reward
 * icons land; PrefSync makes the two equal. Experience climbs a level table, the shipped one or a
 * small one built in the test. Requests to outside services end up in the fixture's call records,
 * and analytics events are read back by name. Restart brings up the ledger again from its saved
 * records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CharacterDataSO.h"
#include "data/CutsceneDataSO.h"
#include "data/GameActionType.h"
#include "data/InventoryDataSO.h"
#include "data/ItemDataSO.h"
#include "data/LevelUpDataSO.h"
#include "data/MetaDataSO.h"
#include "data/MiniBoardEventType.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "engine/base/Calendar.h"
#include "tests/game/data/LedgerFixture.h"

namespace {

// The setters write the records directly and then level the displayed amounts, so a later gap
// between stored and shown comes from the call under test.
class DataManagerTest : public LedgerFixture {
protected:
    void SetGold(int64_t gold) {
        Currency().Gold().SetValue(gold);
        // Without this step the display would keep its earlier amount, and the expected shown
        // balances would not hold.
        Currency().Gold().DisplayValueSync();
    }
    void SetDia(int64_t dia) {
        Currency().Dia().SetValue(dia);
        Currency().Dia().DisplayValueSync();
    }
    // Bypasses AddExp, so no level event is sent and no experience is counted. PrefSync then
    // copies every displayed amount, the currencies included.
    void SetLevel(uint32_t level, uint32_t exp) {
        Play().Level().SetValue(level);
        Play().Exp().SetValue(exp);
        Ledger().PrefSync();
    }
    // Adds up amounts, not calls: spends of 300 and 200 count as 500.
    int32_t Count(GameActionType type) { return ActionLog().GetCumulativeCount(type, ""); }
    bool LowGoldRequested() const { return calls.lowGoldOpened > 0; }

    // Builds a table from pairs of level and the experience needed to leave that level. An empty
    // list is allowed: with no row for level 0, the player is at the top from the start and
    // experience just piles up.
    static std::shared_ptr<LevelUpDataSO> LevelTable(std::vector<std::pair<uint32_t, uint32_t>> rows) {
        auto table = std::make_shared<LevelUpDataSO>();
        for (auto [level, exp] : rows) {
            auto row = std::make_shared<LevelUpProperty>();
            row->level = level;
            row->exp = exp;
            table->AddItem(row);
        }
        return table;
    }
};

TEST_F(DataManagerTest, InitializeLoadsTheTablesAndEveryRecordOnce) {
    DataManager& ledger = Ledger();
    EXPECT_NE(ledger.ItemDataSo(), nullptr);
    EXPECT_NE(ledger.CharacterDataSo(), nullptr);
    // Stops the test here on null, because this table is dereferenced below.
    ASSERT_NE(ledger.LevelUpDataSo(), nullptr);
    EXPECT_NE(ledger.MetaDataSo(), nullptr);
    EXPECT_NE(ledger.CutsceneDataSo(), nullptr);
    EXPECT_NE(ledger.InventoryDataSo(), nullptr);
    EXPECT_EQ(ledger.LevelUpDataSo()->GetLevelUpData(0)->exp, 10u);

    EXPECT_TRUE(Prefs::IsInitialized());
    // The number of records is fixed here, so adding or removing one means changing it.
    ASSERT_EQ(PrefSystem::PrefKeys().size(), 16u);
    for (const std::string& key : PrefSystem::PrefKeys())
        EXPECT_NE(PrefSystem::Find(key), nullptr) << key;
    EXPECT_EQ(h->Logs().Count("pref initialize"), 1);

    // The harness clock starts at the default options' ticks, so the first session must carry that
    // time, converted to the calendar's binary form.
    EXPECT_EQ(Play().FirstSessionTime(), eng::Calendar::ToBinaryUtc(eng::Harness::Options{}.utcTicks));
    EXPECT_EQ(Currency().Gold().Value(), CurrencyPrefs::INITIAL_GOLD);
    // The fixture has already initialised the ledger; a second call is refused.
    EXPECT_FALSE(ledger.Initialize());
}

// One purchase or gain, used for both gold and diamonds. A negative amount spends, a positive one
// gains.
struct SpendCase {
    const char* name;
    int64_t balance;
    int64_t amount;
    bool accepted;
    int64_t after;
    /// Shown at once: spends show the new balance, gains and refusals the old one.
    int64_t shown;
    // The amount added to the action log. Gains and refusals leave it at 0, and it is capped at
    // the largest 32-bit integer.
    int32_t counted;
};

class GoldTest : public DataManagerTest, public ::testing::WithParamInterface<SpendCase> {};

// Checks the stored balance, the shown one and the log after a single call. With 100 gold and a
// gain of 50, 150 is stored while 100 stays on screen.
TEST_P(GoldTest, SpendsAndGains) {
    const SpendCase& c = GetParam();
    SetGold(c.balance);
    EXPECT_EQ(Ledger().AddGold(c.amount), c.accepted);
    EXPECT_EQ(Currency().Gold().Value(), c.after);
    EXPECT_EQ(Currency().Gold().DisplayValue(), c.shown);
    EXPECT_EQ(Count(GameActionType::USE_GOLD), c.counted);
    // The popup belongs to a spend the balance can't cover. The overflow row is refused as well,
    // but its amount is +1, so no popup may open there.
    const bool shortfall = c.amount < 0 && c.balance < -c.amount;
    EXPECT_EQ(LowGoldRequested(), shortfall);
}

// The huge spend is 2^32, whose low 32 bits are zero: a plain cut to 32 bits would count nothing,
// so the log must hold 2147483647. The case names become part of the test names, for which
// GoogleTest needs them unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoldTest,
    ::testing::Values(SpendCase{"ShortByOne", 99, -100, false, 99, 99, 0},
                      SpendCase{"ExactSpend", 100, -100, true, 0, 0, 100},
                      SpendCase{"GainLagsOnScreen", 100, 50, true, 150, 100, 0},
                      SpendCase{"ZeroChangesNothing", 100, 0, true, 100, 100, 0},
                      SpendCase{"HugeSpendCountsTheLargest32BitAmount", int64_t(1) << 40, -(int64_t(1) << 32),
                                true, (int64_t(1) << 40) - (int64_t(1) << 32),
                                (int64_t(1) << 40) - (int64_t(1) << 32), std::numeric_limits<int32_t>::max()},
                      SpendCase{"OverflowIsRefused", std::numeric_limits<int64_t>::max(), 1, false,
                                std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The 50 gained arrive as 20 and 30, and the display goes 100, 120, 150. The stored balance
// already had the full gain and must not grow again when the icons land.
TEST_F(DataManagerTest, GoldOnScreenCatchesUpWhenTheIconsLand) {
    SetGold(100);
    ASSERT_TRUE(Ledger().AddGold(50));
    Ledger().OnItemReceived(RewardType::Gold, 20);
    EXPECT_EQ(Currency().Gold().DisplayValue(), 120);
    Ledger().OnItemReceived(RewardType::Gold, 30);
    EXPECT_EQ(Currency().Gold().DisplayValue(), 150);
    EXPECT_EQ(Currency().Gold().Value(), 150);
}

class DiaTest : public DataManagerTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(DiaTest, SpendsAndGains) {
    const SpendCase& c = GetParam();
    SetDia(c.balance);
    EXPECT_EQ(Ledger().AddDia(c.amount), c.accepted);
    EXPECT_EQ(Currency().Dia().Value(), c.after);
    EXPECT_EQ(Currency().Dia().DisplayValue(), c.shown);
    EXPECT_EQ(Count(GameActionType::USE_DIA), c.counted);
    // A refused diamond spend leads to the shop, not to the low-gold popup. The one-time offer
    // stays out of the way because these cases do not make it available.
    EXPECT_EQ(calls.shopOpened, c.accepted ? 0 : 1);
    EXPECT_FALSE(LowGoldRequested());
}

INSTANTIATE_TEST_SUITE_P(Cases, DiaTest,
                         ::testing::Values(SpendCase{"ShortByOne", 11, -12, false, 11, 11, 0},
                                           SpendCase{"ExactSpend", 12, -12, true, 0, 0, 12},
                                           SpendCase{"GainLagsOnScreen", 12, 10, true, 22, 12, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store is asked about the one-time product before the shop is considered. If the product can
// be sold, its window opens in place of the shop, and no shop event is sent.
TEST_F(DataManagerTest, DiamondShortageOffersTheOneTimeProductWhenTheStoreHasIt) {
    SetDia(0);
    calls.offerAvailable = true;
    EXPECT_FALSE(Ledger().AddDia(-1));
    // Must hold before the first entry is read.
    ASSERT_EQ(calls.productChecks.size(), 1u);
    EXPECT_EQ(calls.productChecks[0], std::make_pair(std::string("xqr_only_one_chance"), true));
    EXPECT_EQ(calls.onlyOneChanceOpened, 1);
    EXPECT_EQ(calls.shopOpened, 0);
    EXPECT_TRUE(Tracked("te_shop_open").empty());
}

TEST_F(DataManagerTest, DiamondShortageOpensTheShopAndReportsWhetherItWasOpenedBefore) {
    SetDia(0);
    EXPECT_FALSE(Ledger().AddDia(-1));
    ActionLog().Action(GameActionType::OPEN_SHOP, "", 1);
    EXPECT_FALSE(Ledger().AddDia(-1));

    EXPECT_EQ(calls.onlyOneChanceOpened, 0);
    // Both refusals open the shop; a second shortage is not swallowed because of the first.
    EXPECT_EQ(calls.shopOpened, 2);
    auto sent = Tracked("te_shop_open");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(OwnKeys(sent[0], 3),
              (std::vector<std::string>{"shop_tab", "shop_open_trigger", "is_first_shop_open"}));
    EXPECT_EQ(sent[0].properties["shop_tab"], "packages");
    EXPECT_EQ(sent[0].properties["shop_open_trigger"], "diamond_shortage");
    EXPECT_EQ(sent[0].properties["is_first_shop_open"], false);
    EXPECT_EQ(sent[1].properties["is_first_shop_open"], true);
}

// With no services set, a path that needs one has to log a line and carry on instead of calling an
// empty function.
TEST_F(DataManagerTest, ShortageWithoutConnectedServicesStillRefusesAndSays) {
    Ledger().SetServices({});
    SetDia(0);
    EXPECT_FALSE(Ledger().AddDia(-5));
    EXPECT_EQ(Currency().Dia().Value(), 0);
    EXPECT_TRUE(h->Logs().Contains("[DataManager] The store is not connected"));
    // Two messages from one shortage: the store can't be asked for the one-time product, so the
    // ledger falls through to the shop, which is not there either.
    EXPECT_TRUE(h->Logs().Contains("[DataManager] The shop is not connected"));
    SetGold(0);
    EXPECT_FALSE(Ledger().AddGold(-5));
    EXPECT_TRUE(h->Logs().Contains("[DataManager] The low-gold popup is not connected"));
    // The energy grant is handed to the energy manager, so without one the reward is refused.
    EXPECT_FALSE(Ledger().AddRewardItem(RewardItem(RewardType::Energy, "0", 20)));
    EXPECT_TRUE(h->Logs().Contains("[DataManager] The energy manager is not connected"));
    // Level 1 normally unlocks three tutorials; the list comes from a service too, so here it is
    // empty.
    EXPECT_TRUE(Ledger().GetLevelUnlockTutorials(1).empty());
}

// The 35 points pay for levels in turn: 35 - 10 = 25, then 25 - 20 = 5. Those 5 don't cover the 30
// of level 2, so they stay as experience at level 2.
TEST_F(DataManagerTest, OneCallPassesSeveralLevelsWithOneEventEach) {
    // The shipped table: level 0 needs 10, level 1 needs 20, level 2 needs 30.
    Ledger().AddExp(35);

    EXPECT_EQ(Play().Level().Value(), 2u);
    EXPECT_EQ(Play().Exp().Value(), 5u);
    // The log takes the full 35 once, not what is left after the levels are paid.
    EXPECT_EQ(Count(GameActionType::ADD_EXP), 35);
    // No icon has landed yet, so the display still stands at the start.
    EXPECT_EQ(Play().Level().DisplayValue(), 0u);
    EXPECT_EQ(Play().Exp().DisplayValue(), 0u);

    auto sent = Tracked("te_account_level");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(
        OwnKeys(sent[0], 12),
        (std::vector<std::string>{"previous_level", "new_level", "total_exp_required",
                                  "attendance_pass_progress", "merge_pass_progress", "order_pass_progress",
                                  "total_chapters_completed", "total_merge_count", "unlocked_content_list",
                                  "inventory_snapshot", "collection_completion_rate", "days_since_install"}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& p = sent[size_t(i)].properties;
        EXPECT_EQ(p.at("previous_level"), 0);
        EXPECT_EQ(p.at("new_level"), i + 1);
        // The cost of the level just passed, from its own row, not a running total: 10, then 20.
        EXPECT_EQ(p.at("total_exp_required"), i == 0 ? 10 : 20);
        EXPECT_EQ(p.at("total_chapters_completed"), 0);
        EXPECT_EQ(p.at("total_merge_count"), 0);
        EXPECT_TRUE(p.at("inventory_snapshot").is_array());
        EXPECT_EQ(p.at("collection_completion_rate"), 0.0);
        // The harness starts on 2026-12-26.
        EXPECT_EQ(p.at("days_since_install"), 26);
    }
    EXPECT_EQ(sent[0].properties["unlocked_content_list"],
              eng::Json::array({"first_order", "level_reward", "collection_book"}));
    // A level that unlocks nothing sends an empty array, not a null.
    EXPECT_EQ(sent[1].properties["unlocked_content_list"], eng::Json::array());
}

TEST_F(DataManagerTest, LevelEventCountsMergesAndCollection) {
    // One action with amount 7 stands for seven merges, and the event must report the sum.
    ActionLog().Action(GameActionType::MERGE, "", 7);
    // Registers one item of the collection taken from the shipped table, so the test depends on no
    // particular item. The rate is then above 0 and below 1, and bounds are used since the exact
    // figure depends on the table's size.
    ActionLog().RegisterItem(Ledger().ItemDataSo()->GetCollectionAllProperties().front()->group,
                             Ledger().ItemDataSo()->GetCollectionAllProperties().front()->value);
    // Exactly the 10 that level 0 needs: meeting the requirement is enough to rise.
    Ledger().AddExp(10);
    auto sent = Tracked("te_account_level");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].properties["total_merge_count"], 7);
    EXPECT_GT(sent[0].properties["collection_completion_rate"].get<double>(), 0.0);
    EXPECT_LT(sent[0].properties["collection_completion_rate"].get<double>(), 1.0);
}

// 40 + 4 = 44 is still short of what level 3 needs, so nothing is deducted and no event is sent.
TEST_F(DataManagerTest, ExperienceBelowTheNextLevelOnlyAccumulates) {
    SetLevel(3, 40);
    Ledger().AddExp(4);
    EXPECT_EQ(Play().Level().Value(), 3u);
    EXPECT_EQ(Play().Exp().Value(), 44u);
    EXPECT_TRUE(Tracked("te_account_level").empty());
}

TEST_F(DataManagerTest, LevellingStopsAtTheTopLevel) {
    // The shipped table ends with level 200, so 201 is the top.
    SetLevel(200, 0);
    // Read from the table so that the leftover is 7 whatever the shipped number is.
    const uint32_t last = Ledger().LevelUpDataSo()->GetLevelUpData(200)->exp;
    Ledger().AddExp(last + 7);
    EXPECT_EQ(Play().Level().Value(), 201u);
    EXPECT_EQ(Play().Exp().Value(), 7u);
    EXPECT_EQ(Tracked("te_account_level").size(), 1u);
    EXPECT_TRUE(
        h->Logs().Contains("[DataManager] Level 201 is the top level: the level table has no row for it"));

    // At the top, experience is still collected, 7 + 5 = 12, but no longer buys a level.
    Ledger().AddExp(5);
    EXPECT_EQ(Play().Level().Value(), 201u);
    EXPECT_EQ(Play().Exp().Value(), 12u);
    // The ratio is worked out from the displayed level, so the display has to reach 201 first.
    // That level has no row to divide by, and the ratio must be 0.
    Ledger().PrefSync();
    EXPECT_EQ(Ledger().GetCurrentExpRatio(), 0.0f);
}

// A row that costs nothing ends the climb, even though a row for level 2 follows. Of the 25
// points, 10 pay for level 0 and 15 stay at level 1.
TEST_F(DataManagerTest, ARowNeedingNoExperienceIsTheTop) {
    Ledger().SetLevelUpDataSoForTests(LevelTable({{0, 10}, {1, 0}, {2, 5}}));
    Ledger().AddExp(25);
    EXPECT_EQ(Play().Level().Value(), 1u);
    EXPECT_EQ(Play().Exp().Value(), 15u);
    EXPECT_TRUE(h->Logs().Contains("[DataManager] Level 1 is the top level: its row needs no experience"));

    // The display climbs by the same rule as the stored level, so 25 landed points stop at level 1
    // with 15 as well.
    Ledger().OnItemReceived(RewardType::Exp, 25);
    EXPECT_EQ(Play().Level().DisplayValue(), 1u);
    EXPECT_EQ(Play().Exp().DisplayValue(), 15u);
    // The row needs 0, so the ratio has to be given as 0 without dividing.
    EXPECT_EQ(Ledger().GetCurrentExpRatio(), 0.0f);
}

// The empty table keeps levels from using up points. Adding 10 to the largest uint32_t would wrap
// to 9; the total has to stay at the largest value.
TEST_F(DataManagerTest, ExperienceTotalSaturatesInsteadOfWrapping) {
    Ledger().SetLevelUpDataSoForTests(LevelTable({}));
    Ledger().AddExp(std::numeric_limits<uint32_t>::max());
    Ledger().AddExp(10);
    EXPECT_EQ(Play().Level().Value(), 0u);
    EXPECT_EQ(Play().Exp().Value(), std::numeric_limits<uint32_t>::max());
}

// Stored progress is at level 2 at once, while the display replays the climb as points land. The
// first 15 pay the 10 of level 0 and leave 5 of 20. The next 20 make 25, pay those 20 and leave 5
// of 30.
TEST_F(DataManagerTest, DisplayedLevelFollowsTheLandingIcons) {
    Ledger().AddExp(35);
    Ledger().OnItemReceived(RewardType::Exp, 15);
    EXPECT_EQ(Play().Level().DisplayValue(), 1u);
    EXPECT_EQ(Play().Exp().DisplayValue(), 5u);
    EXPECT_FLOAT_EQ(Ledger().GetCurrentExpRatio(), 5.0f / 20.0f);
    Ledger().OnItemReceived(RewardType::Exp, 20);
    EXPECT_EQ(Play().Level().DisplayValue(), 2u);
    EXPECT_EQ(Play().Exp().DisplayValue(), 5u);
    EXPECT_FLOAT_EQ(Ledger().GetCurrentExpRatio(), 5.0f / 30.0f);
}

// Starting amounts are read first, so the test holds for any opening balance. Board and mini-board
// items have no counter here, and their 100 would stand out if it reached a wrong one.
TEST_F(DataManagerTest, LandingIconsMoveOnlyTheirOwnCounter) {
    const int64_t gold = Currency().Gold().DisplayValue();
    const int64_t dia = Currency().Dia().DisplayValue();
    const int64_t energy = Currency().Energy().DisplayValue();
    Ledger().OnItemReceived(RewardType::Energy, 4);
    Ledger().OnItemReceived(RewardType::Dia, 3);
    Ledger().OnItemReceived(RewardType::BoardItem, 100);
    Ledger().OnItemReceived(RewardType::MiniBoard, 100);
    EXPECT_EQ(Currency().Gold().DisplayValue(), gold);
    EXPECT_EQ(Currency().Dia().DisplayValue(), dia + 3);
    EXPECT_EQ(Currency().Energy().DisplayValue(), energy + 4);
    EXPECT_EQ(Play().Level().DisplayValue(), 0u);
    EXPECT_EQ(Play().Exp().DisplayValue(), 0u);
}

// Five different numbers, so a value copied to the wrong counter would show.
TEST_F(DataManagerTest, PrefSyncShowsEveryValue) {
    Currency().Gold().SetValue(1);
    Currency().Dia().SetValue(2);
    Currency().Energy().SetValue(3);
    Play().Level().SetValue(4);
    Play().Exp().SetValue(5);
    Ledger().PrefSync();
    EXPECT_EQ(Currency().Gold().DisplayValue(), 1);
    EXPECT_EQ(Currency().Dia().DisplayValue(), 2);
    EXPECT_EQ(Currency().Energy().DisplayValue(), 3);
    EXPECT_EQ(Play().Level().DisplayValue(), 4u);
    EXPECT_EQ(Play().Exp().DisplayValue(), 5u);
}

// The lists are compared as vectors, so the order counts as well as the names.
TEST_F(DataManagerTest, UnlockedTutorialsListTheBoardSceneFirst) {
    EXPECT_EQ(Ledger().GetLevelUnlockTutorials(1),
              (std::vector<std::string>{"first_order", "level_reward", "collection_book"}));
    EXPECT_TRUE(Ledger().GetLevelUnlockTutorials(2).empty());
}

// A reward and the changes it should cause. The defaults mean no change, so a case sets just what
// its reward moves and the test still checks that the rest stands still.
struct RewardCase {
    const char* name;
    RewardItem reward;
    bool granted;
    int64_t goldChange = 0;
    int64_t diaChange = 0;
    /// The energy manager's use asked for, if any.
    std::optional<int64_t> energyUse;
    int storagePushes = 0;
    int64_t miniBoardItems = 0;
    uint32_t level = 0;
};

class RewardTest : public DataManagerTest, public ::testing::WithParamInterface<RewardCase> {};

// Balances are taken before the grant and compared as differences, so the cases don't depend on
// the opening amounts.
TEST_P(RewardTest, GrantsByType) {
    const RewardCase& c = GetParam();
    const int64_t gold = Currency().Gold().Value();
    const int64_t dia = Currency().Dia().Value();
    ItemStoragePrefs& storage = *Prefs::Get<ItemStoragePrefs>();
    MiniBoardEventPrefs& miniBoard = *Prefs::Get<MiniBoardEventPrefs>();

    EXPECT_EQ(Ledger().AddRewardItem(c.reward), c.granted);

    EXPECT_EQ(Currency().Gold().Value() - gold, c.goldChange);
    EXPECT_EQ(Currency().Dia().Value() - dia, c.diaChange);
    // Energy is not added by the ledger itself; the request to the manager is checked instead, and
    // other rewards must send none.
    if (c.energyUse) {
        ASSERT_EQ(calls.energyUses.size(), 1u);
        EXPECT_EQ(calls.energyUses[0], std::make_pair(std::string("reward"), *c.energyUse));
    } else {
        EXPECT_TRUE(calls.energyUses.empty());
    }
    EXPECT_EQ(storage.Count(), c.storagePushes);
    // Storage gets one entry per unit: a quantity of 3 is three entries with the same group and
    // value, taken out one by one.
    for (int i = 0; i < c.storagePushes; ++i)
        EXPECT_EQ(storage.Pop(), (IntPair{c.reward.group, c.reward.value}));
    EXPECT_EQ(miniBoard.GetTotalItemStorageCount(MiniBoardEventType::SnowFlake), c.miniBoardItems);
    EXPECT_EQ(Play().Level().Value(), c.level);
}

// Leaves the expected changes at their defaults; the caller adds those that apply.
RewardCase Reward(const char* name, RewardItem reward, bool granted) {
    RewardCase c;
    c.name = name;
    c.reward = reward;
    c.granted = granted;
    return c;
}

std::vector<RewardCase> RewardCases() {
    std::vector<RewardCase> cases;
    auto gold = Reward("Gold", RewardItem(RewardType::Gold, "0", 75), true);
    gold.goldChange = 75;
    cases.push_back(gold);
    // A negative quantity acts as a spend and is refused like one when the balance can't cover it.
    cases.push_back(Reward("GoldSpendBeyondTheBalance", RewardItem(RewardType::Gold, "0", -100000), false));
    auto dia = Reward("Dia", RewardItem(RewardType::Dia, "0", 10), true);
    dia.diaChange = 10;
    cases.push_back(dia);
    auto energy = Reward("Energy", RewardItem(RewardType::Energy, "0", 20), true);
    // The manager takes uses, so a reward of 20 is sent as a use of -20.
    energy.energyUse = -20;
    cases.push_back(energy);
    auto board = Reward("BoardItem", RewardItem(RewardType::BoardItem, "101_1", 3), true);
    board.storagePushes = 3;
    cases.push_back(board);
    // Granting zero board items succeeds and stores nothing, whereas zero experience below is
    // refused.
    cases.push_back(Reward("BoardItemOfNone", RewardItem(RewardType::BoardItem, "101_1", 0), true));
    auto mini = Reward("MiniBoard", RewardItem(RewardType::MiniBoard, "10001_2", 3), true);
    mini.miniBoardItems = 3;
    cases.push_back(mini);
    auto exp = Reward("Exp", RewardItem(RewardType::Exp, "0", 35), true);
    // The same climb as AddExp(35): 10 and 20 are paid and level 2 is reached.
    exp.level = 2;
    cases.push_back(exp);
    cases.push_back(Reward("ExpOfNone", RewardItem(RewardType::Exp, "0", 0), false));
    cases.push_back(Reward("NegativeExp", RewardItem(RewardType::Exp, "0", -5), false));
    cases.push_back(Reward("None", RewardItem(RewardType::None, "0", 5), false));
    // A default item has type 0, which IsValid accepts, but the ledger has nothing to grant for it
    // and answers false.
    cases.push_back(Reward("AllZero", RewardItem(), false));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardTest, ::testing::ValuesIn(RewardCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The manager's refusal must reach the caller, not be turned into a success.
TEST_F(DataManagerTest, EnergyRewardGivesTheEnergyManagersAnswer) {
    calls.energyResult = false;
    EXPECT_FALSE(Ledger().AddRewardItem(RewardItem(RewardType::Energy, "0", 5)));
}

// 2^33 is capped at 4294967295 before it is added; a plain cut to 32 bits would give 0. The empty
// table keeps the sum from being spent on levels.
TEST_F(DataManagerTest, ExpRewardBeyond32BitsGrantsTheLargestAmount) {
    Ledger().SetLevelUpDataSoForTests(LevelTable({}));
    EXPECT_TRUE(Ledger().AddRewardItem(RewardItem(RewardType::Exp, "0", int64_t(1) << 33)));
    EXPECT_EQ(Play().Exp().Value(), std::numeric_limits<uint32_t>::max());
}

// Spends add up to 300 + 200 = 500, and the gain of 900 is not taken off. The refused spend of
// 1000 diamonds leaves the count at 12. Experience counts the same whether it comes directly or as
// a reward, 3 + 4 = 7.
TEST_F(DataManagerTest, ActionsAreCountedPerSpendAndGain) {
    SetGold(1000);
    SetDia(100);
    ASSERT_TRUE(Ledger().AddGold(-300));
    ASSERT_TRUE(Ledger().AddGold(-200));
    ASSERT_TRUE(Ledger().AddGold(900));
    ASSERT_TRUE(Ledger().AddDia(-12));
    ASSERT_FALSE(Ledger().AddDia(-1000));
    Ledger().AddExp(3);
    ASSERT_TRUE(Ledger().AddRewardItem(RewardItem(RewardType::Exp, "0", 4)));

    EXPECT_EQ(Count(GameActionType::USE_GOLD), 500);
    EXPECT_EQ(Count(GameActionType::USE_DIA), 12);
    EXPECT_EQ(Count(GameActionType::ADD_EXP), 7);
    EXPECT_TRUE(ActionLog().IsActionInvoked(GameActionType::USE_GOLD, ""));
}

// Expected after the restart: gold 100 - 40 + 15 = 75, diamonds 50 - 20 = 30, and level 2 with 5
// points left from the 35.
TEST_F(DataManagerTest, ARestartKeepsThePurseAndTheFirstSession) {
    const int64_t firstSession = Play().FirstSessionTime();
    SetGold(100);
    SetDia(50);
    ASSERT_TRUE(Ledger().AddGold(-40));
    ASSERT_TRUE(Ledger().AddGold(15));
    ASSERT_TRUE(Ledger().AddDia(-20));
    Ledger().AddExp(35);
    ASSERT_TRUE(Ledger().AddRewardItem(RewardItem(RewardType::BoardItem, "101_1", 2)));

    // Three days in seconds. With the clock moved on, an unchanged first-session time shows that
    // it was read back and not set anew.
    Restart(3 * 24 * 3600.0);

    EXPECT_EQ(Currency().Gold().Value(), 75);
    // The 15 gained had not landed on screen before the restart; afterwards the display starts
    // level with the stored balance.
    EXPECT_EQ(Currency().Gold().DisplayValue(), 75);
    EXPECT_EQ(Currency().Dia().Value(), 30);
    EXPECT_EQ(Play().Level().Value(), 2u);
    EXPECT_EQ(Play().Exp().Value(), 5u);
    EXPECT_EQ(Prefs::Get<ItemStoragePrefs>()->Count(), 2);
    EXPECT_EQ(Count(GameActionType::USE_GOLD), 40);
    EXPECT_EQ(Play().FirstSessionTime(), firstSession);

    // The restarted ledger works on the records read back.
    EXPECT_FALSE(Ledger().AddGold(-76));
    // The exact balance can be spent, where one more was refused just before.
    EXPECT_TRUE(Ledger().AddGold(-75));
    EXPECT_EQ(Currency().Gold().Value(), 0);
}

} // namespace
