/*
 * Plays taps and holds on generators, chests, consumables and quest items, and checks what they
 * spawn, cost or collect. For most of these items the first tap selects and a second tap acts,
 * while holding a generator spawns without a tap before it. Tests place items, call Start, then
 * set energy or gold, and advance the harness so that timed work can run. The current selection
 * and the AllowInput switch are static state on InputController, so a test that blocks input
 * switches it back on.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/energy/EnergyManager.h"
#include "board/input/ItemConsumeController.h"
#include "board/input/ItemCustomerQuestController.h"
#include "board/input/ItemOriginController.h"
#include "board/model/BoardTable.h"
#include "board/model/ItemOrigin.h"
#include "board/scene/GameContentsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/game/board/input/InputFixture.h"
#include "ui/UI_ToastMessage.h"

namespace {

// The group decides whether the record acts as a generator (100) or a chest (10). Passing false
// for unlocked leaves originUnlock unset instead of locking the item, so a caller that wants a
// lock adds its own.
std::shared_ptr<ItemData> Generator(int group, int value, uint32_t charges, bool unlocked = true) {
    auto data = std::make_shared<ItemData>();
    data->group = group;
    data->value = value;
    data->type = ItemType::Origin;
    data->originItemData = std::make_shared<OriginItemData>();
    data->originItemData->battery = std::make_shared<BatteryData>();
    data->originItemData->battery->count = charges;
    data->originItemData->battery->ChargeStartDate = TimeUtilities::TimeCurrent();
    if (unlocked) {
        data->originItemData->originUnlock = std::make_shared<OriginUnlockData>();
        data->originItemData->originUnlock->isLocked = false;
    }
    return data;
}

} // namespace

class TapControllerTest : public InputFixture {
protected:
    // Counts everything on the board in that group, not just new items, so the result equals the
    // number of spawns only when the layout starts without that group.
    int SpawnedOf(int group) {
        int n = 0;
        for (const auto& item : Items().Items())
            if (item->Group() == group) ++n;
        return n;
    }
    int64_t Energy() { return Main::Energy()->Current(); }
    void SetEnergy(int64_t value) { Currency().Energy().SetValue(value); }
    // Frames run between press and release, which is what lets the repeated spawns of a hold take
    // place.
    void Press(eng::Vec2 p, double holdSeconds) {
        Down(1, p);
        h->Advance(holdSeconds);
        Up(1, p);
    }
};

TEST_F(TapControllerTest, GeneratorSpawnsOnTheSecondTapForEnergy) {
    Put(3, 4, Generator(100, 1, 6));
    Start();
    SetEnergy(50);
    Tap(At(3, 4));
    EXPECT_EQ(SpawnedOf(101), 0) << "the first tap only selects";
    EXPECT_EQ(Energy(), 50);
    Tap(At(3, 4));
    // Gives the spawn time to finish before the board is counted. One spawn takes one energy (50
    // to 49) and one charge (6 to 5).
    h->Advance(0.5);
    EXPECT_EQ(SpawnedOf(101), 1);
    EXPECT_EQ(Energy(), 49);
    EXPECT_EQ(dynamic_cast<ItemOrigin*>(ItemAt(3, 4))->Battery()->Count(), 5);
}

TEST_F(TapControllerTest, TheTapAgainHintShowsForAChargedGeneratorNotForALockedChest) {
    auto chest = Generator(10, 1, 4, false);
    chest->originItemData->originUnlock = std::make_shared<OriginUnlockData>();
    chest->originItemData->originUnlock->isLocked = true;
    Put(3, 4, Generator(100, 1, 6));
    Put(5, 4, chest);
    Start();
    ASSERT_TRUE(dynamic_cast<ItemOrigin*>(ItemAt(5, 4))->IsLocked());
    // Looks for the hint by its text among the toasts in the scene, so other toasts do not count.
    const auto shown = [] {
        for (UI_ToastMessage* toast : eng::GameObject::FindObjectsOfType<UI_ToastMessage>())
            if (auto* text = toast->GetGameObject()->GetComponentInChildren<eng::Text>();
                text && text->GetText() == "Tap again to make an item!")
                return true;
        return false;
    };
    // The chest goes first because a hint raised by the generator could still be on screen and
    // spoil the check that none is shown.
    Tap(At(5, 4));
    EXPECT_FALSE(shown()) << "a locked chest";
    Tap(At(3, 4));
    EXPECT_TRUE(shown()) << "a charged generator, not yet selected";
}

TEST_F(TapControllerTest, GeneratorRefusesWithoutEnergyAndOpensTheShop) {
    Put(3, 4, Generator(100, 1, 6));
    Start();
    std::string reason;
    // Replaces the shop opener with one that records the reason, so the refusal can be checked
    // without any shop.
    Main::Energy()->SetOpenEnergyShop([&](std::string_view r) { reason = r; });
    SetEnergy(0);
    Tap(At(3, 4));
    Tap(At(3, 4));
    // The hold takes a different path from the two taps, and it too must refuse before a charge is
    // spent: the battery still has all 6.
    Press(At(3, 4), 0.5);
    EXPECT_EQ(SpawnedOf(101), 0);
    EXPECT_EQ(reason, "low_energy_warning");
    EXPECT_EQ(dynamic_cast<ItemOrigin*>(ItemAt(3, 4))->Battery()->Count(), 6);
}

struct HoldCase {
    const char* name;
    int group;
    uint32_t charges;
    double hold;
    int spawned;
    bool generatorLeft;
};
class GeneratorHoldTest : public TapControllerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(GeneratorHoldTest, HoldingSpawnsUntilASpawnFails) {
    const HoldCase c = GetParam();
    Put(3, 4, Generator(c.group, 1, c.charges));
    Start();
    SetEnergy(50);
    const int before = Items().Count();
    Press(At(3, 4), c.hold);
    h->Advance(0.5);
    // An emptied chest leaves the board, which hides one spawn in the plain difference, so 1 is
    // added back. The chest case goes from 1 item to 3, and 3 - 1 + 1 gives its 3 spawns. A
    // surviving generator goes from 1 item to 4, which is already 3.
    EXPECT_EQ(Items().Count() - before + (c.generatorLeft ? 0 : 1), c.spawned);
    EXPECT_EQ(ItemAt(3, 4) != nullptr && ItemAt(3, 4)->Type() == ItemType::Origin, c.generatorLeft);
    if (c.group == 100) EXPECT_EQ(Energy(), 50 - c.spawned);
}
// A hold of 0.25 s covers just the spawn at 0.2 s although 6 charges are available. A hold of 1 s
// lasts longer than three spawns need, so there the charges set the limit.
INSTANTIATE_TEST_SUITE_P(Cases, GeneratorHoldTest,
                         ::testing::Values(
                             // Spawns at 0.2, 0.3 and 0.4 s after the press.
                             HoldCase{"shortHoldSpawnsOnce", 100, 6, 0.25, 1, true},
                             HoldCase{"threeChargesSpawnThree", 100, 3, 1.0, 3, true},
                             // A chest costs no energy and is removed after its last charge.
                             HoldCase{"chestEmpties", 10, 3, 1.0, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoosterCase {
    int level;
    int64_t cost;
    int spawnedValue;
};
class BoosterSpawnTest : public TapControllerTest, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterSpawnTest, TheBoosterRaisesCostAndLevelWithinTheTable) {
    const BoosterCase c = GetParam();
    Put(3, 4, Generator(100, 1, 6));
    Start();
    Main::GameContents()->SetEnergyBoosterLevel(c.level);
    SetEnergy(50);
    Tap(At(3, 4));
    Tap(At(3, 4));
    h->Advance(0.5);
    EXPECT_EQ(Energy(), 50 - c.cost);
    // Without this assertion the loop below would check nothing, and pass, if no item had spawned.
    ASSERT_EQ(SpawnedOf(101), 1);
    for (const auto& item : Items().Items())
        if (item->Group() == 101) EXPECT_EQ(item->Value(), c.spawnedValue);
}
// Each booster level doubles the cost while the spawned item rises by one level. From 50 energy
// the three cases leave 49, 48 and 46.
INSTANTIATE_TEST_SUITE_P(Levels, BoosterSpawnTest,
                         ::testing::Values(BoosterCase{1, 1, 1}, BoosterCase{2, 2, 2}, BoosterCase{3, 4, 3}));

TEST_F(TapControllerTest, BoostedSpawnsStayWithinTheGroupsLevels) {
    // Group 11 ends at level 3: a chest's level-3 pick with booster 3 stays at 3.
    Put(3, 4, Generator(10, 3, 12));
    Start();
    Main::GameContents()->SetEnergyBoosterLevel(3);
    // The first tap only selects the chest, so six taps give at most five spawns, well within its
    // 12 charges.
    for (int i = 0; i < 6; ++i) {
        Tap(At(3, 4));
        h->Advance(0.3);
    }
    // A null row means the table has no such level for the group, which is how a boost past the
    // last level would show up.
    const ItemDataSO* table = BoardTable::Items();
    for (const auto& item : Items().Items())
        if (item->Type() != ItemType::Origin)
            EXPECT_NE(table->GetProperty(item->Group(), item->Value()), nullptr);
}

TEST_F(TapControllerTest, ConsumableCollectsOnTheSecondTapOnly) {
    Put(2, 3, MakeItem(11, 2, ItemType::Consumable));
    Put(5, 5, MakeItem(11, 1, ItemType::Consumable));
    Start();
    Currency().Gold().SetValue(100);
    Tap(At(2, 3));
    EXPECT_EQ(IdAt(2, 3), "11_2");
    Tap(At(2, 3));
    h->Advance(0.5);
    EXPECT_EQ(IdAt(2, 3), "");
    // The level-2 item is worth 30 here (100 to 130). The same total is expected again after the
    // drag below, which shows that moving the second item paid out nothing.
    EXPECT_EQ(Currency().Gold().Value(), 130);
    EXPECT_EQ(InputController::Current(), nullptr);

    // Once selected, a press that turns into a drag collects nothing.
    Tap(At(5, 5));
    Down(1, At(5, 5));
    MoveTo(1, At(5, 6));
    Up(1, At(5, 6));
    h->Advance(0.5);
    EXPECT_EQ(IdAt(5, 6), "11_1");
    EXPECT_EQ(Currency().Gold().Value(), 130);
}

TEST_F(TapControllerTest, ABookedCollectionIsDroppedWhenInputIsBlockedMidPress) {
    Put(2, 3, MakeItem(11, 2, ItemType::Consumable));
    Start();
    Tap(At(2, 3));
    Down(1, At(2, 3));
    auto* controller = dynamic_cast<ItemConsumeController*>(InputController::Current());
    ASSERT_NE(controller, nullptr);
    // Pressing an already selected item only books the collection, and the release would carry it
    // out. That gap is what lets blocked input cancel it.
    EXPECT_TRUE(controller->IsBooked());
    InputController::AllowInput = false;
    // One frame has to run while input is blocked, before the release, so that the controller can
    // notice the block and drop its booking.
    h->Step();
    Up(1, At(2, 3));
    InputController::AllowInput = true;
    EXPECT_FALSE(controller->IsBooked());
    EXPECT_EQ(IdAt(2, 3), "11_2");
}

TEST_F(TapControllerTest, ALowQuestItemTappedTwiceIsNotHandedInAndNoLongerSelected) {
    Put(2, 3, MakeItem(501, 1, ItemType::CustomerQuest));
    Start();
    Tap(At(2, 3));
    auto* controller = dynamic_cast<ItemCustomerQuestController*>(InputController::Current());
    ASSERT_NE(controller, nullptr);
    // A second tap on an item that cannot be handed in yet turns its selection off and leaves it
    // on its cell.
    Tap(At(2, 3));
    EXPECT_EQ(IdAt(2, 3), "501_1");
    EXPECT_FALSE(controller->IsSelected());
}

TEST_F(TapControllerTest, ASelectionDroppedFromCodeMakesTheNextTapSelectAgain) {
    Put(2, 3, MakeItem(11, 2, ItemType::Consumable));
    Start();
    Tap(At(2, 3));
    // With the selection gone, the next tap counts as a first tap again. Had the old selection
    // survived, that tap would have collected the item.
    InputController::ResetCurrentItem();
    Tap(At(2, 3));
    EXPECT_EQ(IdAt(2, 3), "11_2");
}

TEST_F(TapControllerTest, AHoldStopsWhenInputIsBlocked) {
    Put(3, 4, Generator(100, 1, 6));
    Start();
    SetEnergy(50);
    Down(1, At(3, 4));
    // Stops between the first spawn at 0.2 s and the next one at 0.3 s, so exactly one item exists
    // when input is blocked.
    h->Advance(0.25);
    ASSERT_EQ(SpawnedOf(101), 1);
    InputController::AllowInput = false; // the booster popup opens mid-hold
    h->Advance(0.5);
    EXPECT_EQ(SpawnedOf(101), 1);
    Up(1, At(3, 4));
    InputController::AllowInput = true;
    // The controller is reached through the item's view. Both of its flags must be down, or the
    // interrupted hold could carry on once input is allowed again.
    auto* controller = dynamic_cast<ItemOriginController*>(ItemAt(3, 4)->GetItemObject()->Controller());
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsHolding());
    EXPECT_FALSE(controller->IsSpawning());
}
