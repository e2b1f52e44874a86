/*
 * Checks how the board input turns fingers into selections, drags, sales and clicks. Put places
 * items before Start builds the board and its controller; after that each injected touch runs a
 * frame, so its effect can be read at once. The controller follows one finger at a time, with -1
 * for none, while the selection outlives the press. The selection, the sold item and the
 * AllowInput switch are static, so they are reached through the class and not through the
 * fixture's instance.
 */
#include <gtest/gtest.h>

#include "board/views/IClickable.h"
#include "tests/game/board/input/InputFixture.h"

using InputControllerTest = InputFixture;

// With the view at this place, column is world x + 3 and row is world y + 5. Only halves whose
// even neighbour lies nearer zero tell this rule from rounding away from zero: 2.5 must give 2,
// not 3, and -2.5 must give -2, not -3. The index itself is not limited to the board.
TEST_F(InputControllerTest, GridIndexRoundsHalvesToTheEvenNeighbour) {
    Start();
    // The board view stands at (0, -1, 0): column value 2.5 is world x -0.5, row value 3.5 is world y -1.5.
    struct Case {
        float wx, wy;
        IntPair expected;
    } cases[] = {
        {-0.5f, -1.0f, {2, 4}},  // column 2.5 -> 2
        {0.5f, -1.0f, {4, 4}},   // column 3.5 -> 4
        {-5.5f, -1.0f, {-2, 4}}, // column -2.5 -> -2
        {0.0f, -1.5f, {3, 4}},   // row 3.5 -> 4
        {0.0f, -2.5f, {3, 2}},   // row 2.5 -> 2
        {0.49f, -0.51f, {3, 4}},
    };
    for (const Case& c : cases) {
        IntPair got = input->WorldToGridIndex({c.wx, c.wy, 0});
        EXPECT_EQ(got.x, c.expected.x) << c.wx << "," << c.wy;
        EXPECT_EQ(got.y, c.expected.y) << c.wx << "," << c.wy;
    }
    // Column -9 + 3 = -6 is a valid index but no cell, so the lookup answers null.
    EXPECT_EQ(input->GetCellAtWorldPosition({-9, 0, 0}), nullptr);
}

// Horizontal finger travel in screen pixels, and whether it must start a drag.
struct DragCase {
    float distance;
    bool drags;
};
class DragThresholdTest : public InputFixture, public ::testing::WithParamInterface<DragCase> {};

// The limit is inclusive: 7.9 pixels is still a press, 8.0 a drag. Cells are 100 pixels wide, so
// even 30 pixels stays within the start cell and the item ends where it began, selected in either
// case.
TEST_P(DragThresholdTest, DragStartsAtEightPixels) {
    const DragCase c = GetParam();
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Start();
    Item* item = ItemAt(2, 3);
    Down(1, At(2, 3));
    MoveTo(1, At(2, 3, {c.distance, 0}));
    EXPECT_EQ(input->IsDragging(), c.drags);
    // While dragging the item has left its cell for the moment.
    EXPECT_EQ(ItemAt(2, 3) == nullptr, c.drags);
    Up(1, At(2, 3, {c.distance, 0}));
    h->Advance(0.5);
    EXPECT_EQ(ItemAt(2, 3), item);
    EXPECT_EQ(SavedAt(2, 3), "101_1");
    EXPECT_EQ(InputController::CurrentObject(), item->GetItemObject());
}
INSTANTIATE_TEST_SUITE_P(Distances, DragThresholdTest,
                         ::testing::Values(DragCase{7.9f, false}, DragCase{8.0f, true}, DragCase{0.0f, false},
                                           DragCase{30.0f, true}));

// The second finger presses another item, moves and lifts, and none of it may change the
// selection, start a drag or end the first press. The first finger must then still be able to
// finish its own drag.
TEST_F(InputControllerTest, SecondFingerIsIgnoredWhollyWhileTheFirstIsFollowed) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Put(5, 3, MakeItem(102, 1, ItemType::B));
    Start();
    Item* first = ItemAt(2, 3);
    Down(1, At(2, 3));
    // The id is taken from the controller and not assumed to equal the injected number; the test
    // needs only that it is valid and stays the same.
    const int followed = input->ActiveFingerId();
    ASSERT_GE(followed, 0);
    Down(2, At(5, 3));
    EXPECT_EQ(InputController::CurrentObject(), first->GetItemObject());
    MoveTo(2, At(5, 5));
    EXPECT_FALSE(input->IsDragging());
    EXPECT_EQ(IdAt(5, 3), "102_1");
    Up(2, At(5, 5));
    EXPECT_TRUE(input->IsPressing());
    EXPECT_EQ(input->ActiveFingerId(), followed);
    MoveTo(1, At(3, 5));
    EXPECT_TRUE(input->IsDragging());
    Up(1, At(3, 5));
    h->Advance(0.5);
    EXPECT_EQ(IdAt(3, 5), "101_1");
    EXPECT_EQ(input->ActiveFingerId(), -1);
}

// An empty cell gives nothing to drag, so no finger is followed, but touching one must not clear
// what the player had selected.
TEST_F(InputControllerTest, PressOnAnEmptyCellKeepsTheSelectionAndFollowsNoFinger) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Start();
    Tap(At(2, 3));
    ItemObject* selected = InputController::CurrentObject();
    ASSERT_NE(selected, nullptr);
    Down(1, At(4, 4));
    EXPECT_EQ(input->ActiveFingerId(), -1);
    EXPECT_EQ(InputController::CurrentObject(), selected);
    Up(1, At(4, 4));
}

class LockedStateTest : public InputFixture, public ::testing::WithParamInterface<ItemState> {};

// A frozen or boxed item can be pressed and becomes the selection, yet moving two cells away
// starts no drag, and the item keeps its cell.
TEST_P(LockedStateTest, SelectsButNeverDrags) {
    Put(2, 3, MakeItem(101, 1, ItemType::A, GetParam()));
    Start();
    Down(1, At(2, 3));
    EXPECT_NE(InputController::Current(), nullptr);
    MoveTo(1, At(4, 3));
    EXPECT_FALSE(input->IsDragging());
    Up(1, At(4, 3));
    h->Advance(0.5);
    EXPECT_NE(ItemAt(2, 3), nullptr);
    EXPECT_EQ(ItemAt(4, 3), nullptr);
}
INSTANTIATE_TEST_SUITE_P(FrozenAndBoxed, LockedStateTest,
                         ::testing::Values(ItemState::Frozen, ItemState::Box));

// The light belongs to the item under the finger, and only if it can merge with the dragged one.
// It must go out when the finger moves on and also at the release, and come back on a second
// visit. The item at (4, 5) is of another group and stays dark.
TEST_F(InputControllerTest, MergeLightFollowsTheHoveredPartner) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Put(4, 3, MakeItem(101, 1, ItemType::A));
    Put(4, 5, MakeItem(102, 1, ItemType::B));
    Start();
    eng::GameObject* light = ItemAt(4, 3)->GetItemObject()->GetGameObject()->FindChild("MergeLight");
    eng::GameObject* otherLight = ItemAt(4, 5)->GetItemObject()->GetGameObject()->FindChild("MergeLight");
    ASSERT_NE(light, nullptr);
    Down(1, At(2, 3));
    MoveTo(1, At(3, 3));
    MoveTo(1, At(4, 3));
    EXPECT_TRUE(light->ActiveSelf());
    MoveTo(1, At(4, 4));
    EXPECT_FALSE(light->ActiveSelf());
    MoveTo(1, At(4, 5));
    EXPECT_FALSE(otherLight->ActiveSelf());
    MoveTo(1, At(4, 3));
    EXPECT_TRUE(light->ActiveSelf());
    Up(1, At(4, 3));
    EXPECT_FALSE(light->ActiveSelf());
    // Lets the merge started by the release play out before the fixture is torn down.
    h->Advance(1);
}

// The block is noticed in the next frame without any touch event: the press ends and the item
// flies home, in the view and in the saved board.
TEST_F(InputControllerTest, BlockingInputMidDragReturnsTheItemAndTakesTheNextPress) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Put(5, 5, MakeItem(102, 1, ItemType::B));
    Start();
    Item* item = ItemAt(2, 3);
    Down(1, At(2, 3));
    MoveTo(1, At(3, 4));
    MoveTo(1, At(4, 4));
    ASSERT_TRUE(input->IsDragging());
    InputController::AllowInput = false; // a popup opens mid-drag
    h->Step();
    EXPECT_FALSE(input->IsPressing());
    EXPECT_EQ(input->ActiveFingerId(), -1);
    h->Advance(0.5);
    EXPECT_EQ(ItemAt(2, 3), item);
    EXPECT_EQ(SavedAt(2, 3), "101_1");
    // The old finger's release while blocked changes nothing; after the popup a new press works at once.
    Up(1, At(4, 4));
    InputController::AllowInput = true;
    Down(2, At(5, 5));
    EXPECT_GE(input->ActiveFingerId(), 0);
    EXPECT_EQ(InputController::CurrentObject(), ItemAt(5, 5)->GetItemObject());
    Up(2, At(5, 5));
}

// Unlike a block noticed in mid-drag, no frame runs between blocking and the release, so both
// reach the controller together. If the release were dropped, the old finger would stay followed
// and finger 3 could not take over.
TEST_F(InputControllerTest, ReleaseWhileBlockedEndsThePress) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Start();
    Down(1, At(2, 3));
    InputController::AllowInput = false;
    Up(1, At(2, 3));
    EXPECT_EQ(input->ActiveFingerId(), -1);
    EXPECT_FALSE(input->IsPressing());
    InputController::AllowInput = true;
    Down(3, At(2, 3));
    EXPECT_GE(input->ActiveFingerId(), 0);
    Up(3, At(2, 3));
}

// World origin, where the camera normally centres, is column 3, row 5, the cell of this item. So
// the missing selection comes from the failed ray and not from an empty cell.
TEST_F(InputControllerTest, ARayThatMissesTheBoardIsNoCell) {
    Put(3, 5, MakeItem(101, 1, ItemType::A));
    Start();
    // Behind the board plane the camera's rays never meet it.
    camera->GetGameObject()->GetTransform().SetPosition({0, 0, 10});
    h->Step();
    Down(1, {540, 960});
    EXPECT_TRUE(h->Logs().Contains("Failed to raycast to board plane!"));
    EXPECT_EQ(input->ActiveFingerId(), -1);
    EXPECT_EQ(InputController::Current(), nullptr);
    Up(1, {540, 960});
}

// A sale first only lifts the item off the board and out of the saved cell. It stays in the item
// list as the return object, which is why the count drops by one only when another item is
// touched.
TEST_F(InputControllerTest, SellThenTouchAnotherItemMakesTheSaleFinal) {
    Put(2, 3, MakeItem(101, 3, ItemType::A));
    Put(5, 5, MakeItem(102, 1, ItemType::B));
    Start();
    Tap(At(2, 3));
    InputController::SetReturnState(true);
    EXPECT_EQ(SavedAt(2, 3), "");
    EXPECT_EQ(ItemAt(2, 3), nullptr);
    ASSERT_NE(InputController::ReturnObject(), nullptr);
    const int before = Items().Count();
    Tap(At(5, 5));
    EXPECT_EQ(InputController::ReturnObject(), nullptr);
    EXPECT_EQ(Items().Count(), before - 1);
}

// The cell of the return is read only when the item comes back.
struct ReturnCase {
    const char* name;
    int64_t gold;
    bool cellTaken;
    bool returned;
    IntPair expectedCell;
};
class ReturnSaleTest : public InputFixture, public ::testing::WithParamInterface<ReturnCase> {};

// The price of 4 is taken when the item returns, and selling adds nothing to the gold set here:
// 100 becomes 96. With 2 gold the return is refused, the gold stays 2 and the item remains the
// return object.
TEST_P(ReturnSaleTest, ReturningASoldItemTakesItsPriceBack) {
    const ReturnCase c = GetParam();
    Put(2, 3, MakeItem(101, 3, ItemType::A)); // sells for 4
    Start();
    Tap(At(2, 3));
    Item* sold = ItemAt(2, 3);
    Currency().Gold().SetValue(c.gold);
    InputController::SetReturnState(true);
    // Selling has already emptied the cell, so another item can take it. The sold one then returns
    // to (2, 4) and must not displace the newcomer.
    if (c.cellTaken) GetBoard().TrySpawnItem({2, 3}, MakeItem(102, 1, ItemType::B));
    InputController::SetReturnState(false);
    h->Advance(0.5);
    if (c.returned) {
        EXPECT_EQ(Currency().Gold().Value(), c.gold - 4);
        EXPECT_EQ(ItemAt(c.expectedCell.x, c.expectedCell.y), sold);
        EXPECT_EQ(SavedAt(c.expectedCell.x, c.expectedCell.y), "101_3");
        EXPECT_EQ(InputController::ReturnObject(), nullptr);
        EXPECT_EQ(IdAt(2, 3), c.cellTaken ? "102_1" : "101_3");
    } else {
        EXPECT_EQ(Currency().Gold().Value(), c.gold);
        EXPECT_NE(InputController::ReturnObject(), nullptr);
        EXPECT_EQ(ItemAt(2, 3), nullptr);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnSaleTest,
    ::testing::Values(ReturnCase{"back on its cell", 100, false, true, {2, 3}},
                      ReturnCase{"its cell was taken: the nearest free cell", 100, true, true, {2, 4}},
                      ReturnCase{"not enough gold: the sale stands", 2, false, false, {2, 3}}));

namespace {
/// A clickable part placed on a cell view by the test.
class CountingClickable : public eng::Component, public IClickable {
public:
    void OnClick() override { ++clicks; }
    int clicks = 0;

protected:
    bool WantsUpdate() const override { return false; }
};
} // namespace

// The click fires on the press itself, before the finger lifts, and uses it up: no finger is
// followed and the earlier selection stays, although an item lies under the part.
TEST_F(InputControllerTest, AClickablePartTakesThePressAndKeepsTheSelection) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Put(4, 3, MakeItem(102, 1, ItemType::B));
    Start();
    auto* clickable = GetBoard().At(4, 3)->Object()->GetGameObject()->AddComponent<CountingClickable>();
    Tap(At(2, 3));
    ItemObject* selected = InputController::CurrentObject();
    Down(1, At(4, 3));
    EXPECT_EQ(clickable->clicks, 1);
    EXPECT_EQ(input->ActiveFingerId(), -1);
    EXPECT_EQ(InputController::CurrentObject(), selected);
    Up(1, At(4, 3));
    // A disabled part is passed over: the item under it is pressed.
    clickable->SetEnabled(false);
    Tap(At(4, 3));
    EXPECT_EQ(clickable->clicks, 1);
    EXPECT_EQ(InputController::CurrentObject(), ItemAt(4, 3)->GetItemObject());
}

// An offset of 30 by 30 pixels is past the drag limit but within the 50 pixels from centre to
// edge. The drop must therefore refill the cell that the drag had emptied and centre the item
// again, not leave it 10 pixels off.
TEST_F(InputControllerTest, AnItemDroppedOnItsOwnStartCellSnapsIntoIt) {
    Put(2, 3, MakeItem(101, 1, ItemType::A));
    Start();
    Item* item = ItemAt(2, 3);
    Down(1, At(2, 3));
    MoveTo(1, At(2, 3, {30, 30}));
    ASSERT_TRUE(input->IsDragging());
    MoveTo(1, At(2, 3, {10, 5}));
    Up(1, At(2, 3, {10, 5}));
    h->Advance(0.5);
    EXPECT_EQ(ItemAt(2, 3), item);
    EXPECT_EQ(SavedAt(2, 3), "101_1");
    EXPECT_FLOAT_EQ(item->GetItemObject()->GetTransform().LocalPosition().x, 0);
}
