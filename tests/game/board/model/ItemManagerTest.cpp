/*
 * Checks the registry that holds the items of the board: lookups by identity, the merge hint, the
 * timers of bubbles and chests, and removal. Items are put into the records before Build and reach
 * the registry as the board is built, column by column. The timed work is set going by
 * OnReadyBoard, after which the cases move time forward. BoardServices hooks stand in for the
 * selection and booking code, so a case can see what the registry asks of them.
 */
#include <gtest/gtest.h>

#include "board/input/ItemController.h"
#include "board/model/ItemConsume.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/views/ItemObject.h"
#include "frame/managers/AudioManager.h"
#include "tests/game/board/model/BoardFixture.h"

namespace {

using ItemManagerTest = BoardFixture;

// Takes an absolute finish time as FromNow gives it; a negative offset there makes a bubble that
// has already run out.
std::shared_ptr<BubbleData> Bubble(int64_t finish) {
    auto bubble = std::make_shared<BubbleData>();
    bubble->BubbleFinishTime = finish;
    return bubble;
}

// The frozen item at {0, 1} comes first in build order but cannot be dragged, so the lookup passes
// over it and returns the one at {1, 1}, ahead of its twin at {2, 1}.
TEST_F(ItemManagerTest, IndexerGivesTheFirstDraggableItemOfAnIdentity) {
    Put(0, 1, MakeItem(101, 3, ItemType::A, ItemState::Frozen));
    Put(1, 1, MakeItem(101, 3, ItemType::A));
    Put(2, 1, MakeItem(101, 3, ItemType::A));
    Board& board = Build();
    EXPECT_EQ(Items()[(IntPair{101, 3})], board.At(1, 1)->GetItem());
    EXPECT_EQ(Items()[(IntPair{101, 4})], nullptr);
    // The same pair type is read differently here: the indexer above takes group and value,
    // IsExist takes a cell index.
    EXPECT_TRUE(Items().IsExist({2, 1}));
    EXPECT_FALSE(Items().IsExist({3, 1}));
    // Frozen items count here, unlike in the indexer.
    EXPECT_EQ(Items().GetItems<ItemNormal>().size(), 3u);
}

TEST_F(ItemManagerTest, BoardListAndGeneratorLookups) {
    Put(0, 1, MakeItem(101, 3, ItemType::A));
    Put(0, 2, MakeItem(102, 1, ItemType::B));
    Put(0, 3, MakeItem(200, 6, ItemType::Origin));
    Board& board = Build();
    board.At(0, 2)->GetItem()->SetBubble(Bubble(FromNow(60)));
    // The bubbled 102_1 is left out of the list, while the generator 200_6 is in it.
    EXPECT_EQ(Items().GetBoardItems(), (std::vector<std::string>{"101_3", "200_6"}));
    // Takes the group of an item and finds the generator behind it, here 202 to 200. Without such
    // a generator on the board the answer falls back to level 4 of its group, not to an empty
    // pair, so a caller cannot take the result as proof that the generator is there.
    EXPECT_EQ(Items().GetHighestOrigin(202), (IntPair{200, 6}));
    EXPECT_EQ(Items().GetHighestOrigin(102), (IntPair{100, 4})) << "none on the board";
    EXPECT_EQ(Items().GetHighestOriginByOriginGroup(200), (IntPair{200, 6}));
    EXPECT_EQ(Items().GetHighestOriginByOriginGroup(300), (IntPair{300, 4}));
}

TEST_F(ItemManagerTest, ExpiredBubbleBecomesAGoldPieceOnItsCellOnceTheBoardIsReady) {
    Put(3, 3, MakeItem(101, 4, ItemType::A));
    // The bubble is written into the record before Build, so the model starts out with it as after
    // loading a saved board.
    cells[BoardPrefs::GetCellKey(3, 3)]->itemData->bubbleData = Bubble(FromNow(-10));
    Put(4, 4, MakeItem(101, 5, ItemType::A));
    cells[BoardPrefs::GetCellKey(4, 4)]->itemData->bubbleData = Bubble(FromNow(30));
    Board& board = Build();
    std::shared_ptr<Item> bubbled = board.At(3, 3)->GetItem();
    ItemObject* selectedView = bubbled->GetItemObject();
    ItemController* selected = nullptr;
    // These hooks act as the selection: the expired item counts as selected until the reset, and
    // the controller selected afterwards is kept for the checks.
    BoardServices::currentObject = [&]() -> ItemObject* { return selectedView; };
    BoardServices::resetCurrentItem = [&] { selectedView = nullptr; };
    BoardServices::setCurrentItem = [&](ItemController* c) { selected = c; };
    Items().OnReadyBoard();
    h->Step(2);
    auto piece = std::dynamic_pointer_cast<ItemConsume>(board.At(3, 3)->GetItem());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Group(), 11);
    EXPECT_EQ(piece->Value(), 1);
    // The saved record has to change along with the model, or a reload would bring the old item
    // back.
    EXPECT_EQ(Prefs::Get<BoardPrefs>()->Cells().at("3_3")->itemData->group, 11);
    ASSERT_NE(selected, nullptr) << "the selection moves to the new piece";
    EXPECT_EQ(selected->View(), piece->GetItemObject());
    EXPECT_TRUE(board.At(4, 4)->GetItem()->IsBubble());
    // The bubble ends by the UTC clock, 30 seconds after the start, so that clock is moved by 31.
    // The short advance then gives the running check a chance to notice it.
    h->AdvanceUtc(31);
    h->Advance(0.2);
    EXPECT_NE(std::dynamic_pointer_cast<ItemConsume>(board.At(4, 4)->GetItem()), nullptr);
}

TEST_F(ItemManagerTest, ChestTimerUnlocksAndClearsTheSelection) {
    Put(2, 2, MakeItem(10, 1, ItemType::Origin));
    Board& board = Build();
    auto chest = std::dynamic_pointer_cast<ItemOrigin>(board.At(2, 2)->GetItem());
    auto timer = std::make_shared<OriginUnlockData>();
    timer->isLocked = true;
    timer->unlockFinishTime = FromNow(5);
    // A lock with a finish time counts as unlocking. That shows in HasUnlockingBox and also bars
    // the chest from merging.
    chest->SetUnlock(timer);
    EXPECT_TRUE(Items().HasUnlockingBox());
    EXPECT_FALSE(chest->CanMerge());
    int deselected = 0;
    Items().OnReadyBoard();
    // Counts only events that carry no view, which is how a cleared selection is announced.
    GameEvents::OnItemSelect.Add(this, [&](ItemObject* view) { deselected += view == nullptr; });
    // Time on the board passes but the UTC finish time does not come, so the chest must stay
    // locked.
    h->Advance(0.3);
    EXPECT_TRUE(chest->IsLocked());
    h->AdvanceUtc(6);
    h->Advance(0.2);
    EXPECT_FALSE(chest->IsLocked());
    // The finish time goes back to 0 once the lock is off, so the chest no longer counts as
    // unlocking.
    EXPECT_EQ(chest->UnlockData()->unlockFinishTime, 0);
    EXPECT_FALSE(Items().HasUnlockingBox());
    EXPECT_GE(deselected, 1);
    EXPECT_FALSE(chest->CanMerge()) << "an open chest cannot be merged";
}

// The first of the pair must be draggable, the second only mergeable, and a frozen item can be
// merged onto. So {1, 1} leads and the frozen {0, 1} is its partner although it comes earlier in
// the order. The two frozen 102_2 items never form a pair, as neither can be moved.
TEST_F(ItemManagerTest, HintPairsADraggableItemWithTheFirstMergeablePartner) {
    Put(0, 1, MakeItem(101, 3, ItemType::A, ItemState::Frozen));
    Put(1, 1, MakeItem(101, 3, ItemType::A));
    Put(2, 1, MakeItem(102, 2, ItemType::B, ItemState::Frozen));
    Put(3, 1, MakeItem(102, 2, ItemType::B, ItemState::Frozen));
    Board& board = Build();
    auto [first, second] = Items().FindMergeablePair();
    EXPECT_EQ(first, board.At(1, 1)->GetItem());
    EXPECT_EQ(second, board.At(0, 1)->GetItem());
    Items().Remove(board.At(1, 1)->GetItem(), true);
    auto [none1, none2] = Items().FindMergeablePair();
    EXPECT_EQ(none1, nullptr) << "only frozen copies: no hint";
}

TEST_F(ItemManagerTest, HintPlaysAfterThreeSecondsAndASelectionRestoresBothItems) {
    Put(1, 1, MakeItem(101, 3, ItemType::A));
    Put(3, 1, MakeItem(101, 3, ItemType::A));
    Board& board = Build();
    Main::Audio()->SetOnMergeAlert(true);
    eng::Transform& a = board.At(1, 1)->GetItem()->GetItemObject()->GetTransform();
    const eng::Vec3 start = a.Position();
    Items().OnReadyBoard();
    // 2.9 seconds is just short of the delay of 3; after a further 0.5 the hint is running at 3.4.
    h->Advance(2.9);
    EXPECT_FALSE(Items().IsHintPlaying());
    h->Advance(0.5);
    EXPECT_TRUE(Items().IsHintPlaying());
    h->Advance(0.3);
    EXPECT_GT(a.Position().x, start.x) << "nudged towards its partner";
    // An event without a view stops the hint too. The moved item must return to its exact place
    // and scale, or repeated hints would let it drift off its cell.
    GameEvents::OnItemSelect.Raise(nullptr);
    EXPECT_FALSE(Items().IsHintPlaying());
    EXPECT_NEAR(a.Position().x, start.x, 1e-5);
    EXPECT_FLOAT_EQ(a.LocalScale().x, 1.0f);
}

TEST_F(ItemManagerTest, ClearEmptiesEverythingAndRemoveAllKeepsGenerators) {
    Put(0, 1, MakeItem(101, 3, ItemType::A));
    Put(0, 2, MakeItem(100, 1, ItemType::Origin));
    Put(0, 3, MakeItem(11, 1, ItemType::Consumable));
    Board& board = Build();
    // Takes the normal item and the consumable but spares the generator, so one item is left.
    Items().RemoveAll();
    EXPECT_EQ(Items().Count(), 1);
    EXPECT_EQ(board.At(0, 1)->GetItem(), nullptr);
    EXPECT_NE(board.At(0, 2)->GetItem(), nullptr);
    int reset = 0;
    BoardServices::forceResetBooking = [&] { ++reset; };
    // The full clear takes the generator as well, resets the booking once and drops the board.
    // GetBoard is null from here on, so `board` must not be used after it.
    Main::Clear();
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(Main::Board()->GetBoard(), nullptr);
}

} // namespace
