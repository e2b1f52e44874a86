/*
 * Exercises the board from placing items to the look of a spawn flight. Cell records are prepared
 * in the fixture's `cells` map first, and Build then makes the board from them, so records have to
 * be edited before Build to show up in it. Build(false) leaves out the views for cases that look
 * at models and records alone, while the plain Build is used where an ItemObject is inspected.
 * Results are read back through the cells, the item registry and the saved BoardPrefs record,
 * which have to agree.
 */
#include <gtest/gtest.h>

#include "board/model/ItemNormal.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "tests/game/board/model/BoardFixture.h"

namespace {

using BoardModelTest = BoardFixture;

// One search case: every cell but those in `free` is filled, and `expected` is the free cell that
// has to win. The other free cells lie later in the search order, so a wrong order picks a
// different cell.
struct RingCase {
    const char* name;
    IntPair centre;
    std::vector<IntPair> free;
    IntPair expected;
};

// With centre {3, 4} ring 1 runs {3,5}, {4,5}, {4,4}, {4,3}, {3,3}, {2,3}, {2,4}, {2,5}. Ring 2
// starts at {3,6} and comes back up the left side, so {1,6} is met before {2,6}. Positions off the
// board are skipped: from {3, 8} the first candidate of the last two rows below is {4,7}, ahead of
// {2,7}.
TEST_F(BoardModelTest, SpawnTakesTheCentreThenTheRingsClockwiseFromAbove) {
    const std::vector<RingCase> cases = {
        {"free centre", {3, 4}, {{3, 4}, {3, 5}}, {3, 4}},
        {"above first", {3, 4}, {{3, 5}, {4, 5}, {2, 3}}, {3, 5}},
        {"top right", {3, 4}, {{4, 5}, {4, 4}}, {4, 5}},
        {"right", {3, 4}, {{4, 4}, {4, 3}}, {4, 4}},
        {"bottom right", {3, 4}, {{4, 3}, {3, 3}}, {4, 3}},
        {"below", {3, 4}, {{3, 3}, {2, 3}}, {3, 3}},
        {"bottom left", {3, 4}, {{2, 3}, {2, 4}}, {2, 3}},
        {"left", {3, 4}, {{2, 4}, {2, 5}}, {2, 4}},
        {"top left last of ring 1", {3, 4}, {{2, 5}, {3, 6}}, {2, 5}},
        {"ring 2 starts straight above", {3, 4}, {{3, 6}, {1, 6}}, {3, 6}},
        {"ring 2 top row left part last", {3, 4}, {{1, 6}, {2, 6}}, {1, 6}},
        {"top-row centre skips the rows above the board", {3, 8}, {{4, 7}, {2, 7}}, {4, 7}},
        {"corner centre", {0, 0}, {{1, 0}, {0, 1}}, {0, 1}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillExcept(c.free);
        Board& board = Build(false);
        std::shared_ptr<Item> item;
        Cell* cell = nullptr;
        // An assertion that ends the whole loop, because the lines after it dereference the
        // returned cell.
        ASSERT_TRUE(board.TrySpawnItem(c.centre, MakeItem(11, 1, ItemType::Consumable), item, cell));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Index(), c.expected);
        EXPECT_EQ(cell->GetItem(), item);
        // The board goes before its records are replaced. Fresh open records then keep the fillers
        // and the spawned item of this case out of the next one.
        Main::Clear();
        for (auto& [key, data] : cells)
            data = OpenCell();
    }
}

TEST_F(BoardModelTest, RingSearchEdges) {
    Build(false);
    Board& board = GetBoard();
    // A negative radius yields null instead of a cell.
    EXPECT_EQ(board.FindEmptyCellAtRadius({3, 4}, -1), nullptr);
    // Valid indices are x 0 to 6 and y 0 to 8, so 7 and 9 are the first values past each edge.
    EXPECT_EQ(board.At(7, 0), nullptr);
    EXPECT_EQ(board.At(0, 9), nullptr);
    // The centre {3, 4} is free as well, as the count of 63 shows, yet this search starts on ring
    // 1 and returns the cell above it.
    EXPECT_EQ(board.FindNearestEmptyCellInRadius({3, 4}, 1)->Index(), (IntPair{3, 5}));
    EXPECT_EQ(board.GetEmptyCellCount(), 63);
    // Radius 9 reaches the far corner from a corner.
    FillExcept({{6, 8}});
    Main::Clear();
    Board& full = Build(false);
    // The only free cell is 6 columns and 8 rows away, so the search has to pass every nearer
    // ring, most of them partly off the board, without giving up.
    EXPECT_EQ(full.FindAnyEmptyCellInBoard({0, 0})->Index(), (IntPair{6, 8}));
}

// Cell {5, 5} is the only one without an item, but its lock keeps it out of the empty count. The
// refusal must leave both output arguments null and the registry at its old size.
TEST_F(BoardModelTest, FullBoardOrOnlyLockedFreeCellsRefusesTheSpawnAndChangesNothing) {
    FillExcept({{5, 5}});
    Lock(5, 5, 99);
    Board& board = Build(false);
    EXPECT_EQ(board.GetEmptyCellCount(), 0);
    const int before = Items().Count();
    std::shared_ptr<Item> item;
    Cell* cell = nullptr;
    EXPECT_FALSE(board.TrySpawnItem({5, 5}, MakeItem(11, 1, ItemType::Consumable), item, cell));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(Items().Count(), before);
    EXPECT_EQ(board.At(5, 5)->GetItem(), nullptr);
}

// The cell is free, so the spawn fails only when the model is made. TrySpawnItem must report that
// as false and not leave a half-filled cell behind.
TEST_F(BoardModelTest, AKindWithoutAModelLeavesTheCellEmpty) {
    Board& board = Build(false);
    EXPECT_FALSE(board.TrySpawnItem({2, 2}, MakeItem(10001, 1, ItemType::MiniBoard)));
    EXPECT_EQ(board.At(2, 2)->GetItem(), nullptr);
    EXPECT_TRUE(h->Logs().Contains("[ItemOriginController] Failed to generate item"));
    EXPECT_TRUE(h->Logs().Contains("  group - 10001\n  value - 1\n  type - MiniBoard\n"))
        << "the record that failed is read out";
}

TEST_F(BoardModelTest, CellsAreBuiltColumnMajorAndStoredInTheRecord) {
    // The item of column 1 is put first on purpose, so that the registry order checked below can
    // only come from the build order.
    Put(1, 2, MakeItem(101, 2, ItemType::A));
    Put(0, 5, MakeItem(101, 1, ItemType::A));
    Lock(4, 4, 3);
    cells[BoardPrefs::GetCellKey(4, 4)]->itemData = MakeItem(101, 3, ItemType::A);
    Board& board = Build(false);
    ASSERT_EQ(board.Cells().size(), 63u);
    // The position in the list is x * 9 + y: {0, 1} gives 1 and {1, 0} gives 9.
    EXPECT_EQ(board.Cells()[1]->Index(), (IntPair{0, 1}));
    EXPECT_EQ(board.Cells()[9]->Index(), (IntPair{1, 0}));
    // Registry order follows the build order: column 0 before column 1.
    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Items().Items()[0]->Index(), (IntPair{0, 5}));
    // A locked cell keeps its item data but builds no model.
    EXPECT_EQ(board.At(4, 4)->GetItem(), nullptr);
    EXPECT_TRUE(board.At(4, 4)->Data()->HasItem());
    EXPECT_EQ(Prefs::Get<BoardPrefs>()->Cells().size(), 63u);
    // This compares the record objects themselves. Cell and preferences share one record, so a
    // change made through the cell is already in what gets saved.
    EXPECT_EQ(Prefs::Get<BoardPrefs>()->Cells().at("4_4"), board.At(4, 4)->Data());
}

// The player reaches level 2. The cell locked until 2 opens, the one locked until 9 stays shut,
// and {2, 0} stays shut although its level 0 is already met, because the bottom row is exempt.
TEST_F(BoardModelTest, UnlockByLevelBuildsTheSavedItemAndKeepsTheBottomRowClosed) {
    Lock(2, 3, 2);
    cells[BoardPrefs::GetCellKey(2, 3)]->itemData = MakeItem(101, 3, ItemType::A);
    Lock(2, 0, 0);
    Lock(5, 5, 9);
    Board& board = Build();
    Prefs::Get<PlayPrefs>()->Level().SetValue(2);
    board.UnlockCells();
    EXPECT_FALSE(board.At(2, 3)->IsLocked());
    ASSERT_NE(board.At(2, 3)->GetItem(), nullptr);
    // The item was only data while the cell was locked; unlocking has to make its view too, hence
    // the Build with views.
    EXPECT_NE(board.At(2, 3)->GetItem()->GetItemObject(), nullptr);
    EXPECT_TRUE(board.At(2, 0)->IsLocked());
    EXPECT_TRUE(board.At(5, 5)->IsLocked());
}

TEST_F(BoardModelTest, SetItemSavesRegistersAndRaisesWhileTheTemporaryRemovalDoesNeither) {
    Put(3, 3, MakeItem(101, 2, ItemType::A));
    Board& board = Build(false);
    int raised = 0;
    GameEvents::OnSetItem.Add(this, [&] { ++raised; });
    Cell* from = board.At(3, 3);
    Cell* to = board.At(4, 3);
    std::shared_ptr<Item> item = from->GetItem();
    // Saving clears the dirty mark, so what is read after the next line comes from the temporary
    // removal alone.
    SaveNow();
    from->RemoveItemTemporary();
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(BoardDirty());
    // The saved record still holds the item while the cell has let go of it, so a save during a
    // drag does not lose it.
    EXPECT_TRUE(Prefs::Get<BoardPrefs>()->Cells().at("3_3")->HasItem());
    const int registeredBefore =
        Prefs::Get<ActionLogPrefs>()->GetActionCount(GameActionType::COLLECTION_REGISTER, "101_2");
    to->SetItem(item);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(BoardDirty());
    EXPECT_EQ(item->GetCell(), to);
    EXPECT_EQ(Prefs::Get<BoardPrefs>()->Cells().at("4_3")->itemData, item->Data());
    // Placing the item adds one to the count kept under its group_value key.
    EXPECT_EQ(Prefs::Get<ActionLogPrefs>()->GetActionCount(GameActionType::COLLECTION_REGISTER, "101_2"),
              registeredBefore + 1);
}

struct FlightCase {
    float p;
    float y;
    float scale;
};

TEST_F(BoardModelTest, FlightArcAndScaleAtItsKeyPoints) {
    // From y 0 to y 2 with an arc of 1.5.
    const std::vector<FlightCase> cases = {
        {0.0f, 0.0f, 1.0f}, {0.5f, 2.5f, 1.8f}, {0.25f, 0.5f + 1.125f, 1.6f}, {0.99f, 1.98f + 0.0594f, 1.0f},
        {1.0f, 2.0f, 1.0f},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.p);
        Board::FlightPoint point = Board::SpawnFlightAt(0, 2, 1.5f, c.p);
        EXPECT_NEAR(point.y, c.y, 1e-4);
        EXPECT_NEAR(point.scale, c.scale, 1e-4);
    }
    // With equal ends and no arc the item does not swell, even halfway.
    EXPECT_FLOAT_EQ(Board::SpawnFlightAt(0, 0, 0, 0.5f).scale, 1.0f);
}

TEST_F(BoardModelTest, SpawnFlightEndsExactlyOnTheCellAtRestScaleAndOrder) {
    Board& board = Build();
    std::shared_ptr<Item> item;
    Cell* cell = nullptr;
    ASSERT_TRUE(board.TrySpawnItem({6, 8}, MakeItem(11, 1, ItemType::Consumable), item, cell));
    ItemObject* view = item->GetItemObject();
    ASSERT_NE(view, nullptr);
    // The flight is started without waiting for it. The raised order 9 and the starting scale 0.8
    // must be set before the call returns, as no time passes before they are checked.
    board.PlaySpawnAnimationAsync(item, cell, {-3, -5, 0}).Forget("flight");
    EXPECT_EQ(view->Order(), 9);
    EXPECT_FLOAT_EQ(view->GetTransform().LocalScale().x, 0.8f);
    h->Advance(0.2);
    EXPECT_GT(view->GetTransform().LocalScale().x, 1.5f);
    // 0.2 + 0.35 = 0.55 seconds after the start the flight is over, and the view must sit on the
    // cell itself with its scale and order back at 1.
    h->Advance(0.35);
    const eng::Vec3 end = cell->Object()->GetTransform().Position();
    EXPECT_NEAR(view->GetTransform().Position().x, end.x, 1e-5);
    EXPECT_NEAR(view->GetTransform().Position().y, end.y, 1e-5);
    EXPECT_NEAR(end.x, 3.0f, 1e-5);
    EXPECT_NEAR(end.y, 3.0f, 1e-5);
    EXPECT_FLOAT_EQ(view->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(view->Order(), 1);
}

} // namespace
