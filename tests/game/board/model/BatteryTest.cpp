/*
 * Checks how a battery turns elapsed clock time into charges, how spending and charging change it,
 * and how a generator on the board uses it. The early tests construct a battery directly over a
 * hand-made table row and saved record, and the later ones build a board and take the battery from
 * the generator standing there. The saved record is shared with the battery, which writes count
 * and charge start into it, so tests can watch persistence through that same object.
 */
#include <gtest/gtest.h>

#include "board/model/ItemOrigin.h"
#include "board/model/ItemOriginBattery.h"
#include "board/views/ItemOriginObject.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frame/utilities/Extensions.h"
#include "tests/game/board/model/BoardFixture.h"

namespace {

using BatteryTest = BoardFixture;

// The units differ: a single step is given in seconds, while the wait that refills an empty
// battery is given in minutes.
BoardItemProperty Row(int full, int intervalSec, int fullMin) {
    BoardItemProperty row;
    row.itemType = ItemType::Origin;
    row.chargeCount = full;
    row.chargeInterval = intervalSec;
    row.fullChargeInterval = fullMin;
    return row;
}

std::shared_ptr<BatteryData> Saved(uint32_t count, int64_t chargeStart) {
    auto data = std::make_shared<BatteryData>();
    data->count = count;
    data->ChargeStartDate = chargeStart;
    return data;
}

// A saved state, how long ago it was saved, and what loading it should yield.
struct CatchUpCase {
    const char* name;
    uint32_t count;
    int full;
    int intervalSec;
    int fullMin;
    double secondsAgo;
    int expected;
    /// Seconds the charge start moved forward; -1: it is now.
    double startMoved;
};

TEST_F(BatteryTest, CatchUpFromTheSavedChargeStart) {
    // In the first case 150 s at 60 s per step grant 2 charges, so 7 becomes 9. The start moves by
    // 120 s, not 150, which keeps the 30 s already spent on the third step. An empty battery gains
    // nothing from single steps: it stays at 0 after 29 of 30 minutes and is full after 31.
    // Reaching full sets the start to now.
    const std::vector<CatchUpCase> cases = {
        {"two steps, the spent part of the third stays spent", 7, 10, 60, 0, 150, 9, 120},
        {"capped at full, start set to now", 7, 10, 60, 0, 3600, 10, -1},
        {"empty before the refill is due", 0, 10, 60, 30, 29 * 60, 0, 0},
        {"empty after the refill is due", 0, 10, 60, 30, 31 * 60, 10, -1},
        {"no interval counts no step", 3, 10, 0, 0, 3600, 3, 0},
        {"overcharged gains nothing", 25, 10, 60, 0, 3600, 25, 0},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t start = FromNow(-c.secondsAgo);
        BoardItemProperty row = Row(c.full, c.intervalSec, c.fullMin);
        auto data = Saved(c.count, start);
        // Catching up happens in the constructor, so the results can be checked at once without
        // running a frame.
        ItemOriginBattery battery(nullptr, data, &row);
        EXPECT_EQ(battery.Count(), c.expected);
        if (c.startMoved < 0)
            EXPECT_EQ(data->ChargeStartDate, TimeUtilities::TimeCurrent());
        else
            EXPECT_EQ(data->ChargeStartDate, TimeUtilities::AddSeconds(start, int(c.startMoved)));
    }
}

TEST_F(BatteryTest, RunningLoopGrantsWallClockStepsIncludingTimeAwayFromTheGame) {
    BoardItemProperty row = Row(10, 60, 30);
    const int64_t start = TimeUtilities::TimeCurrent();
    auto data = Saved(5, start);
    ItemOriginBattery battery(nullptr, data, &row);
    int changes = 0;
    battery.OnCountChanged.Add(this, [&] { ++changes; });
    ASSERT_TRUE(battery.IsCharging());
    EXPECT_EQ(battery.RemainTime().Ticks, TimeSpan::FromSeconds(60).Ticks);
    // Moves the clock without running frames. Charges are granted only when a frame is stepped
    // afterwards.
    h->AdvanceUtc(59);
    h->Step(2);
    EXPECT_EQ(battery.Count(), 5);
    // Two and a bit intervals pass without frames (the game was in the background).
    h->AdvanceUtc(71);
    h->Step();
    // 59 s and 71 s make 130 s, which is two steps of 60 s with 10 s left over. The count goes
    // from 5 to 7 with a single change event, the start moves 120 s, and 50 s remain of the next
    // step.
    EXPECT_EQ(battery.Count(), 7);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(data->ChargeStartDate, TimeUtilities::AddSeconds(start, 120));
    EXPECT_EQ(battery.RemainTime().Ticks, TimeSpan::FromSeconds(50).Ticks);
    h->AdvanceUtc(3600);
    h->Step();
    // An hour would be worth 60 steps, but the count stops at 10 and the loop ends.
    EXPECT_EQ(battery.Count(), 10);
    EXPECT_FALSE(battery.IsCharging());
}

TEST_F(BatteryTest, SpendingAndChargingOperations) {
    BoardItemProperty row = Row(20, 60, 30);
    auto data = Saved(3, TimeUtilities::TimeCurrent());
    ItemOriginBattery battery(nullptr, data, &row);
    // A charge may exceed the full count: 3 + 225 = 228 with 20 as full. Spending one leaves 227,
    // still above full, so no charging starts until SetCount brings the count below 20.
    battery.Charge(225);
    EXPECT_EQ(battery.Count(), 228);
    EXPECT_FALSE(battery.IsCharging());
    battery.Consume(1);
    EXPECT_EQ(battery.Count(), 227);
    EXPECT_FALSE(battery.IsCharging()) << "charging resumes only below full";
    battery.SetCount(1);
    EXPECT_TRUE(battery.IsCharging());
    int deselected = 0;
    // Adds one only for events that carry null, so it counts deselections and ignores real
    // selections.
    GameEvents::OnItemSelect.Add(this, [&](ItemObject* view) { deselected += view == nullptr; });
    battery.Consume(1);
    EXPECT_EQ(battery.Count(), 0);
    EXPECT_EQ(deselected, 1);
    EXPECT_TRUE(battery.IsCharging()) << "the refill wait starts at once";
    // An empty battery waits the full 30 minutes, not the 60 s step.
    EXPECT_EQ(battery.RemainTime().Ticks, TimeSpan::FromMinutes(30).Ticks);
    battery.Consume(1);
    EXPECT_EQ(battery.Count(), 0);
    EXPECT_EQ(deselected, 1) << "an empty battery ignores a spend";
    // Filling to 20 stops the wait, and setting zero starts it again. Disposing must stop it even
    // though the battery is still empty.
    battery.ChargeFull();
    EXPECT_EQ(battery.Count(), 20);
    EXPECT_FALSE(battery.IsCharging());
    battery.SetZero();
    EXPECT_EQ(battery.Count(), 0);
    EXPECT_TRUE(battery.IsCharging());
    battery.Dispose();
    EXPECT_FALSE(battery.IsCharging());
}

TEST_F(BatteryTest, ChestsNeverChargeByThemselves) {
    BoardItemProperty row = Row(4, 60, 1);
    // This flag alone switches self-charging off. The saved start is an hour old, and at 60 s per
    // step an ordinary battery would have filled from 2 to 4.
    row.destroy = true;
    auto data = Saved(2, FromNow(-3600));
    ItemOriginBattery battery(nullptr, data, &row);
    EXPECT_EQ(battery.Count(), 2);
    EXPECT_FALSE(battery.IsCharging());
}

TEST_F(BatteryTest, GeneratorSavesItsCellOnEveryCountChangeAndShowsItsBars) {
    // The record has no battery data of its own, so building the board has to create it, filled to
    // the 8 charges of this level.
    Put(2, 2, MakeItem(100, 2, ItemType::Origin));
    Board& board = Build();
    auto origin = std::dynamic_pointer_cast<ItemOrigin>(board.At(2, 2)->GetItem());
    ASSERT_NE(origin, nullptr);
    ASSERT_NE(origin->Battery(), nullptr);
    EXPECT_EQ(origin->Battery()->Count(), 8) << "a new generator starts full";
    EXPECT_EQ(origin->Data()->originItemData->battery->count, 8u);
    // Clears the pending change left by the layout, so the dirty flag checked next can come only
    // from the spend.
    SaveNow();
    origin->Battery()->Consume(1);
    EXPECT_TRUE(BoardDirty());
    auto* view = origin->Object();
    ASSERT_NE(view, nullptr);
    auto* charge = Extensions::FindChild<eng::Image>(view->GetGameObject(), "Charge");
    ASSERT_NE(charge, nullptr);
    EXPECT_FLOAT_EQ(charge->FillAmount(), 7.0f / 8.0f);
    // An empty battery shows its refill wait, 15 minutes at this level.
    origin->Battery()->SetCount(0);
    EXPECT_EQ(view->TimerText(), "15:00");
    view->SetOrder(3);
    EXPECT_EQ(Extensions::FindChild<eng::Canvas>(view->GetGameObject(), "Canvas")->SortingOrder(), 8);
}

TEST_F(BatteryTest, ACountChangeOffTheCellDoesNotPutTheGeneratorBack) {
    Put(2, 2, MakeItem(100, 2, ItemType::Origin));
    Put(5, 5, MakeItem(101, 1, ItemType::A));
    Board& board = Build();
    auto origin = std::dynamic_pointer_cast<ItemOrigin>(board.At(2, 2)->GetItem());
    std::shared_ptr<Item> newcomer = board.At(5, 5)->GetItem();
    // Imitates a generator that is off its cell while another item has moved in. Spending a charge
    // must still lower its own record from 8 to 7, but must not write the generator back into the
    // cell or the saved board.
    board.At(2, 2)->RemoveItemTemporary();
    board.At(2, 2)->SetItem(newcomer);
    origin->Battery()->Consume(1);
    EXPECT_EQ(board.At(2, 2)->GetItem(), newcomer);
    EXPECT_EQ(Prefs::Get<BoardPrefs>()->Cells().at("2_2")->itemData, newcomer->Data());
    EXPECT_EQ(origin->Data()->originItemData->battery->count, 7u) << "the record travels with the generator";
}

TEST_F(BatteryTest, LevelUpKeepsTheCountAndRunsOneLoopOnTheNewRow) {
    Put(2, 2, MakeItem(100, 2, ItemType::Origin));
    Put(2, 3, MakeItem(100, 3, ItemType::Origin));
    Board& board = Build();
    auto origin = std::dynamic_pointer_cast<ItemOrigin>(board.At(2, 2)->GetItem());
    // Below full at both levels, so charging runs before and after the merge. The count of 5 is
    // kept while the full count becomes 10 and the remaining time follows the 120 s step of level
    // 3.
    origin->Battery()->SetCount(5);
    origin->OnMerged();
    EXPECT_EQ(origin->Value(), 3);
    EXPECT_EQ(origin->Battery()->Count(), 5);
    EXPECT_EQ(origin->Battery()->FullCount(), 10);
    EXPECT_TRUE(origin->Battery()->IsCharging());
    EXPECT_EQ(origin->Battery()->RemainTime().Ticks, TimeSpan::FromSeconds(120).Ticks);
}

TEST_F(BatteryTest, FirstLevelFourGeneratorOfAGroupGetsTheOverchargeOnce) {
    Put(1, 1, MakeItem(100, 4, ItemType::Origin));
    Put(1, 2, MakeItem(100, 3, ItemType::Origin));
    Board& board = Build();
    auto first = std::dynamic_pointer_cast<ItemOrigin>(board.At(1, 1)->GetItem());
    EXPECT_EQ(first->Battery()->Count(), 220);
    // The flag is stored per group and marks the gift as given. The second generator reaches level
    // 4 afterwards and keeps just the 10 charges it had at level 3.
    EXPECT_TRUE(Prefs::Get<SimplePrefs>()->Get<bool>("first_overcharge_given/100", false));
    auto second = std::dynamic_pointer_cast<ItemOrigin>(board.At(1, 2)->GetItem());
    second->OnMerged();
    EXPECT_EQ(second->Value(), 4);
    EXPECT_EQ(second->Battery()->Count(), 10);
}

TEST_F(BatteryTest, SpawnPickInTheTutorialAndFromTheSpawnLists) {
    Put(1, 1, MakeItem(100, 3, ItemType::Origin));
    Put(1, 2, MakeItem(30, 3, ItemType::Origin));
    Board& board = Build();
    auto generator = std::dynamic_pointer_cast<ItemOrigin>(board.At(1, 1)->GetItem());
    auto chest = std::dynamic_pointer_cast<ItemOrigin>(board.At(1, 2)->GetItem());
    BoardSceneState::Set(GameState::InTutorial);
    auto tutorial = generator->SelectRandomItemData();
    EXPECT_EQ(tutorial->group, 101);
    EXPECT_EQ(tutorial->value, 1);
    EXPECT_EQ(tutorial->type, ItemType::A);
    BoardSceneState::Set(GameState::Playing);
    // Picks are random, so a single draw could miss a wrong group. Fifty draws make that unlikely,
    // and each chest draw must also come with its item type filled in.
    for (int i = 0; i < 50; ++i) {
        auto data = generator->SelectRandomItemData();
        EXPECT_NE(data->group, 103) << "type C groups wait for wave 7";
        EXPECT_TRUE(data->group == 101 || data->group == 102) << data->group;
        EXPECT_EQ(data->state, ItemState::Normal);
        auto fixed = chest->SelectRandomItemData();
        EXPECT_NE(fixed->type, ItemType{}) << fixed->group << "_" << fixed->value;
    }
}

} // namespace
