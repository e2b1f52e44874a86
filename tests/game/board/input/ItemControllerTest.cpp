/*
 * Checks where a dragged item ends after its release: merged, in the target cell, back home, on a
 * nearby free cell, in the storage or in the inventory. Items are placed first, Start builds the
 * board, and DragCells plays the whole gesture and waits for the animations. Tests that must
 * change the board while the item is held send the touches one by one. Results are compared both
 * on the live board and in the saved record, and often by item pointer, which shows that an item
 * was moved and not replaced.
 */
#include <gtest/gtest.h>

#include "board/model/ItemOrigin.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "tests/game/board/input/InputFixture.h"

using ItemControllerTest = InputFixture;

// Two items become one, so the start cell is cleared on the board and in the record, and the
// action log and the event each count a single merge.
TEST_F(ItemControllerTest, EqualItemsMergeIntoTheNextLevel) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Put(4, 3, MakeItem(101, 1, ItemType::A));
    Start();
    ActionLogPrefs& log = *Prefs::Get<ActionLogPrefs>();
    const int32_t merges = log.GetActionCount(GameActionType::MERGE, "");
    int merged = 0;
    GameEvents::OnMerge.Add(this, [&] { ++merged; });
    DragCells(At(2, 3), At(4, 3));
    // The handler holds a reference to the local counter, so it has to be removed before the test
    // ends.
    GameEvents::OnMerge.Remove(this);
    EXPECT_EQ(IdAt(4, 3), "101_2");
    EXPECT_EQ(SavedAt(4, 3), "101_2");
    EXPECT_EQ(IdAt(2, 3), "");
    EXPECT_EQ(SavedAt(2, 3), "");
    EXPECT_EQ(Items().Count(), 1);
    EXPECT_EQ(log.GetActionCount(GameActionType::MERGE, ""), merges + 1);
    EXPECT_EQ(merged, 1);
    // The merged item is the selection.
    EXPECT_EQ(InputController::CurrentObject(), ItemAt(4, 3)->GetItemObject());
}

// Both generators start without charges, so a merged battery that is at least full can only have
// been filled by the merge and not by adding up the two.
TEST_F(ItemControllerTest, MergingGeneratorsRefillsAnEmptyBattery) {
    // Builds new data on each call, so the two generators do not share one battery object.
    auto generator = [](uint32_t count) {
        auto data = MakeItem(100, 1, ItemType::Origin);
        data->originItemData = std::make_shared<OriginItemData>();
        data->originItemData->battery = std::make_shared<BatteryData>();
        data->originItemData->battery->count = count;
        return data;
    };
    Put(2, 3, generator(0));
    Put(4, 3, generator(0));
    Start();
    DragCells(At(2, 3), At(4, 3));
    auto* merged = dynamic_cast<ItemOrigin*>(ItemAt(4, 3));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Value(), 2);
    EXPECT_GE(merged->Battery()->Count(), merged->Battery()->FullCount());
}

// A drop on an occupied cell. Items of different groups are used, so a merge is never the outcome.
struct DropCase {
    const char* name;
    IntPair from, to;
    /// Cells left free; all others hold blockers, except from, to and their own items.
    std::vector<IntPair> free;
    /// Where the dragged item and the item that stood on the target end.
    IntPair draggedEnds, existingEnds;
};
class PushSwapTest : public InputFixture, public ::testing::WithParamInterface<DropCase> {};

// The dragged item takes the target in each case; what varies is where the other one goes.
// FillExcept blocks the rest of the board, which makes the listed free cells the only places to
// push to.
TEST_P(PushSwapTest, ADropOnAnotherItemPushesOrSwapsIt) {
    const DropCase c = GetParam();
    std::vector<IntPair> keep = c.free;
    keep.push_back(c.from);
    keep.push_back(c.to);
    FillExcept(keep);
    Put(c.from.x, c.from.y, MakeItem(102, 1, ItemType::B));
    Put(c.to.x, c.to.y, MakeItem(103, 1, ItemType::C));
    Start();
    // Kept from before the drag, so the checks below prove that the same objects changed places.
    Item* dragged = ItemAt(c.from.x, c.from.y);
    Item* existing = ItemAt(c.to.x, c.to.y);
    DragCells(At(c.from.x, c.from.y), At(c.to.x, c.to.y));
    EXPECT_EQ(ItemAt(c.draggedEnds.x, c.draggedEnds.y), dragged);
    EXPECT_EQ(ItemAt(c.existingEnds.x, c.existingEnds.y), existing);
    EXPECT_EQ(SavedAt(c.draggedEnds.x, c.draggedEnds.y), "102_1");
    EXPECT_EQ(SavedAt(c.existingEnds.x, c.existingEnds.y), "103_1");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, PushSwapTest,
    ::testing::Values(
        // The first free cell of the ring clockwise from straight above the target.
        DropCase{"push up", {1, 3}, {4, 3}, {{4, 4}, {5, 4}}, {4, 3}, {4, 4}},
        DropCase{"push right when above is taken", {1, 3}, {4, 3}, {{5, 3}, {3, 2}}, {4, 3}, {5, 3}},
        // The start cell is a ring candidate of a neighbouring target.
        DropCase{"swap with a neighbour", {3, 3}, {4, 3}, {}, {4, 3}, {3, 3}},
        // No free ring cell: the existing item goes to the dragged item's start cell.
        DropCase{"swap from afar", {1, 6}, {4, 3}, {}, {4, 3}, {1, 6}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "push up"
        // becomes push_up. The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Level 9 has no next level, so equal items are treated like different ones. Both read 101_9, and
// only the pointer shows that they changed places.
TEST_F(ItemControllerTest, HighestLevelEqualsDoNotMergeButSwap) {
    FillExcept({{3, 3}, {4, 3}});
    Put(3, 3, MakeItem(101, 9, ItemType::A));
    Put(4, 3, MakeItem(101, 9, ItemType::A));
    Start();
    Item* dragged = ItemAt(3, 3);
    DragCells(At(3, 3), At(4, 3));
    EXPECT_EQ(ItemAt(4, 3), dragged);
    EXPECT_EQ(IdAt(3, 3), "101_9");
}

// Three reasons for a drop to fail; one flag is set per case.
struct BackCase {
    const char* name;
    bool lockTarget;
    bool tutorial;
    bool offBoard;
};
class SnapBackTest : public InputFixture, public ::testing::WithParamInterface<BackCase> {};

// Whatever stops the drop, the item must be back in its cell, in the record and centred in the
// view. In the tutorial case the target holds another item, which must not be pushed away.
TEST_P(SnapBackTest, TheItemGoesBackToItsStartCell) {
    const BackCase c = GetParam();
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Put(5, 5, MakeItem(102, 1, ItemType::B));
    if (c.lockTarget) Lock(4, 3, 50);
    Start();
    Item* item = ItemAt(2, 3);
    if (c.tutorial) BoardSceneState::Set(GameState::InTutorial);
    // In the tutorial state the item is selectable only with its skip flag (the tutorial sets it).
    if (c.tutorial) item->SetSkipCondition(true);
    // The cells are 100 pixels high, so 300 pixels from the centre of (3, 8) is three cells
    // further.
    const eng::Vec2 to = c.offBoard ? At(3, 8, {0, 300}) : (c.tutorial ? At(5, 5) : At(4, 3));
    DragCells(At(2, 3), to);
    EXPECT_EQ(ItemAt(2, 3), item);
    EXPECT_EQ(SavedAt(2, 3), "101_1");
    EXPECT_EQ(IdAt(5, 5), "102_1");
    EXPECT_EQ(item->GetItemObject()->GetTransform().LocalPosition().x, 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, SnapBackTest,
                         ::testing::Values(BackCase{"locked", true, false, false},
                                           BackCase{"tutorial", false, true, false},
                                           BackCase{"offboard", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same item is dragged twice under one skip flag: the free cell sends it home, then the equal
// partner accepts it. The order matters, since the merge uses the item up.
TEST_F(ItemControllerTest, ATutorialDropOnAFreeCellGoesBackButAMergeRuns) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Put(4, 3, MakeItem(101, 1, ItemType::A));
    Start();
    BoardSceneState::Set(GameState::InTutorial);
    ItemAt(2, 3)->SetSkipCondition(true);
    DragCells(At(2, 3), At(3, 5));
    EXPECT_EQ(IdAt(2, 3), "101_1");
    EXPECT_EQ(IdAt(3, 5), "");
    DragCells(At(2, 3), At(4, 3));
    EXPECT_EQ(IdAt(4, 3), "101_2");
}

// The locked target forces the item home, but home was filled while it was held. The newcomer
// keeps (2, 3), and the returning item moves to (2, 4) on the board and in the record.
TEST_F(ItemControllerTest, AStartCellTakenDuringTheDragSendsTheItemToTheNearestFreeCell) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Lock(4, 3, 50);
    Start();
    Item* item = ItemAt(2, 3);
    Down(1, At(2, 3));
    MoveTo(1, At(3, 3));
    MoveTo(1, At(4, 3));
    // Something lands on the start cell while the item is held.
    ASSERT_TRUE(GetBoard().TrySpawnItem({2, 3}, MakeItem(102, 1, ItemType::B)));
    Up(1, At(4, 3));
    h->Advance(1);
    EXPECT_EQ(IdAt(2, 3), "102_1");
    EXPECT_EQ(SavedAt(2, 3), "102_1");
    EXPECT_EQ(ItemAt(2, 4), item);
    EXPECT_EQ(SavedAt(2, 4), "101_1");
}

// All other cells hold blockers, so once the start cell is taken nothing is free. The storage must
// then receive the item together with its battery count of 5, so that no charges are lost or
// refilled.
TEST_F(ItemControllerTest, AnItemWithNoFreeCellLeftGoesToTheStorage) {
    FillExcept({{2, 3}});
    // A generator part way through its charges: it goes with them.
    auto generator = MakeItem(100, 2, ItemType::Origin);
    generator->originItemData = std::make_shared<OriginItemData>();
    generator->originItemData->battery = std::make_shared<BatteryData>();
    generator->originItemData->battery->count = 5;
    Put(2, 3, generator);
    Lock(4, 3, 50);
    Start();
    Down(1, At(2, 3));
    MoveTo(1, At(3, 3));
    MoveTo(1, At(4, 3));
    ASSERT_TRUE(GetBoard().TrySpawnItem({2, 3}, MakeItem(103, 1, ItemType::C)));
    Up(1, At(4, 3));
    h->Advance(1);
    ItemStoragePrefs& storage = *Prefs::Get<ItemStoragePrefs>();
    ASSERT_EQ(storage.Count(), 1);
    // Looks at the full data before Pop removes the entry; the x of what Pop returns is the group.
    std::shared_ptr<ItemData> stored = storage.PeekItem();
    ASSERT_TRUE(stored && stored->originItemData && stored->originItemData->battery);
    EXPECT_EQ(stored->originItemData->battery->count, 5u);
    EXPECT_EQ(storage.Pop().x, 100);
}

struct InventoryCase {
    const char* name;
    int capacity;
    bool stored;
};
class InventoryDropTest : public InputFixture, public ::testing::WithParamInterface<InventoryCase> {};

// With room, the item leaves the board and the record count rises by one. With capacity 0 it goes
// back to its start cell.
TEST_P(InventoryDropTest, ADropOnTheInventoryButton) {
    const InventoryCase c = GetParam();
    Put(2, 3, MakeItem(101, 2, ItemType::A));
    Start();
    InventoryPrefs& inventory = *Prefs::Get<InventoryPrefs>();
    inventory.SetCurrentCapacity(c.capacity);
    const int before = inventory.Count();
    // The button lies over the empty cell (5, 1), where the item could otherwise land. This shows
    // that the button decides the drop, even when the inventory is full.
    const eng::Vec2 button = At(5, 1);
    // An 80 by 80 pixel square centred on the drop point, hence the shift by 40. The point is
    // captured by value, since the callback may outlive this test's locals.
    ItemController::inventoryRect = [button] { return eng::Rect{button.x - 40, button.y - 40, 80, 80}; };
    DragCells(At(2, 3), button);
    EXPECT_EQ(inventory.Count(), before + (c.stored ? 1 : 0));
    EXPECT_EQ(IdAt(2, 3), c.stored ? "" : "101_2");
    EXPECT_EQ(IdAt(5, 1), "");
    EXPECT_EQ(Items().Count(), c.stored ? 0 : 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, InventoryDropTest,
                         ::testing::Values(InventoryCase{"room", 4, true}, InventoryCase{"full", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press must not catch the item halfway. Its position relative to the cell has to be exactly
// zero after the single frame of the second press, with no time advanced for the animation.
TEST_F(ItemControllerTest, PressingAnItemDuringItsSnapCompletesTheSnap) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Start();
    Item* item = ItemAt(2, 3);
    Down(1, At(2, 3));
    MoveTo(1, At(3, 4));
    MoveTo(1, At(4, 4));
    Up(1, At(4, 4));
    // The snap takes 0.2 s; a press one frame later finishes it at the cell's centre.
    Down(1, At(4, 4));
    EXPECT_EQ(ItemAt(4, 4), item);
    eng::Vec3 local = item->GetItemObject()->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(local.x, 0);
    EXPECT_FLOAT_EQ(local.y, 0);
    Up(1, At(4, 4));
}
