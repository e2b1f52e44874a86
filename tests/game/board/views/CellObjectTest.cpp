// The cell views: checker squares, lock badges and their tap, the selection cursor and the order marks.
#include <gtest/gtest.h>

#include <string>

#include "board/model/Cell.h"
#include "board/views/BoardObject.h"
#include "board/views/CellLockClicker.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ObjectManager.h"
#include "tests/game/board/model/BoardFixture.h"
#include "ui/UI_ToastMessage.h"

namespace {

class CellObjectTest : public BoardFixture {
protected:
    // The cell must lie on a board that Build has already made. ItemView below also needs an item
    // in the cell, as it follows the item without checking it.
    CellObject* View(int x, int y) { return GetBoard().At(x, y)->Object(); }
    ItemObject* ItemView(int x, int y) { return GetBoard().At(x, y)->GetItem()->GetItemObject(); }
    // A part that is null counts as not shown, so a false result does not tell a missing part from
    // an inactive one.
    static bool Shown(eng::GameObject* part) { return part && part->ActiveSelf(); }
    static float Scale(eng::GameObject* part) { return part->GetTransform().LocalScale().x; }
    /// Selects the view as the board input would: the hook answers it, then the selection event.
    void Select(ItemObject* view) {
        selected = view;
        // The hook reads the member when it is called, not when it is set, so it answers with the
        // latest selection. The member is written before the event so that listeners asking the
        // hook already get the new view.
        BoardServices::currentObject = [this] { return selected; };
        GameEvents::OnItemSelect.Raise(view);
    }

    ItemObject* selected = nullptr;
};

TEST_F(CellObjectTest, TheViewIsNamedAndPlacedAtItsCellUnderTheBoard) {
    Board& board = Build();
    CellObject* view = View(3, 5);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGameObject()->GetName(), "Cell3_5");
    EXPECT_EQ(view->GetCell(), board.At(3, 5));
    EXPECT_EQ(view->GetTransform().Parent(), &board.Object()->GetTransform());
    const eng::Vec3 world = view->GetTransform().Position();
    // Cell (3, 5) lies on the world origin: column 3 is the middle of 0 to 6, while row 5 is one
    // past row 4, the middle of 0 to 8.
    EXPECT_FLOAT_EQ(world.x, 0);
    EXPECT_FLOAT_EQ(world.y, 0);
    for (eng::GameObject* mark : {view->Cursor(), view->Check(), view->Highlight()}) {
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(mark->ActiveSelf());
    }
}

// A square is drawn when x + y is odd, and on row 0 only if that row is also open. So (6, 7) with
// 13 is drawn and (6, 8) with 14 is not; (1, 0) with 1 depends on the flag, and (2, 0) stays
// undrawn even when open.
TEST_F(CellObjectTest, TheDarkerSquareFallsOnOddCellsAndOnTheBottomRowOnlyOnceItIsOpen) {
    const struct {
        int x, y;
        bool bottomRowOpen;
        bool drawn;
    } cases[] = {
        {0, 1, false, true}, {0, 0, false, false}, {1, 1, false, false}, {1, 0, false, false},
        {1, 0, true, true},  {2, 0, true, false},  {6, 7, false, true},  {6, 8, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.bottomRowOpen ? " open" : ""));
        // The flag has to be stored before Build, and each case builds the board again so that its
        // squares are set up under its own flag.
        Prefs::Get<BoardPrefs>()->SetIsBottomRowUnlocked(c.bottomRowOpen);
        Build();
        ASSERT_NE(View(c.x, c.y)->CellSprite(), nullptr);
        EXPECT_EQ(View(c.x, c.y)->CellSprite()->IsEnabled(), c.drawn);
    }
}

TEST_F(CellObjectTest, ALockedCellShowsItsLevelExceptOnTheBottomRow) {
    Lock(2, 7, 4);
    // The bottom row cell is locked like the other one but must show no badge. Cell (2, 6), which
    // has no lock, is the plain case.
    Lock(3, 0, 99);
    Build();
    EXPECT_TRUE(Shown(View(2, 7)->LevelLock()));
    ASSERT_NE(View(2, 7)->LockClicker()->LevelText(), nullptr);
    EXPECT_EQ(View(2, 7)->LockClicker()->LevelText()->GetText(), "4");
    EXPECT_FALSE(Shown(View(3, 0)->LevelLock()));
    EXPECT_FALSE(Shown(View(2, 6)->LevelLock()));

    // Opening the cell takes the badge away.
    GetBoard().At(2, 7)->Data()->unlockData->Unlock();
    // The data is unlocked first and the view is told afterwards; the badge is checked only after
    // both.
    View(2, 7)->UnlockCell();
    EXPECT_FALSE(Shown(View(2, 7)->LevelLock()));
}

TEST_F(CellObjectTest, TappingTheBadgeTellsTheLevelTheCellNeeds) {
    Lock(4, 8, 5);
    Build();
    View(4, 8)->LockClicker()->OnClick();
    // The toast is looked up without a step in between, so the tap must create it within the call.
    UI_ToastMessage* toast = eng::GameObject::FindObjectOfType<UI_ToastMessage>();
    ASSERT_NE(toast, nullptr);
    eng::Text* text = toast->GetGameObject()->GetComponentInChildren<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Opens at level 5!");
}

TEST_F(CellObjectTest, TheCursorFollowsTheSelectionAndHidesWhileASaleCanBeTakenBack) {
    Put(1, 2, MakeItem(101, 1, ItemType::A));
    Put(4, 4, MakeItem(101, 2, ItemType::A));
    Build();
    h->Step();

    Select(ItemView(1, 2));
    EXPECT_TRUE(Shown(View(1, 2)->Cursor()));
    EXPECT_FLOAT_EQ(Scale(View(1, 2)->Cursor()), 0) << "it pops in from nothing";
    // The cursor's scale goes from 0 to 1, and this wait has to cover the whole animation for the
    // exact comparison to hold.
    h->Advance(0.4);
    EXPECT_FLOAT_EQ(Scale(View(1, 2)->Cursor()), 1);
    EXPECT_FALSE(Shown(View(4, 4)->Cursor()));
    EXPECT_FALSE(Shown(View(0, 0)->Cursor()));

    Select(ItemView(4, 4));
    EXPECT_FALSE(Shown(View(1, 2)->Cursor()));
    EXPECT_TRUE(Shown(View(4, 4)->Cursor()));

    // Sold: parked until the sale is final or taken back.
    ItemObject* sold = ItemView(4, 4);
    // While this hook names the selected view, its cursor is hidden. The event is raised directly
    // because the selection itself has not changed; once the hook is emptied, the same event
    // brings the cursor back.
    BoardServices::returnObject = [sold] { return sold; };
    GameEvents::OnItemSelect.Raise(sold);
    EXPECT_FALSE(Shown(View(4, 4)->Cursor()));
    BoardServices::returnObject = {};
    GameEvents::OnItemSelect.Raise(sold);
    EXPECT_TRUE(Shown(View(4, 4)->Cursor()));

    Select(nullptr);
    EXPECT_FALSE(Shown(View(4, 4)->Cursor()));
}

TEST_F(CellObjectTest, OrderMarksShowTheCheckForAskedItemsAndTheHighlightForCompletingOnes) {
    Put(0, 1, MakeItem(101, 3, ItemType::A));
    Put(0, 2, MakeItem(101, 2, ItemType::A));
    Put(0, 3, MakeItem(102, 1, ItemType::A));
    Build();
    h->Step();
    // The first hook accepts group 101 at any value, the second only value 3. So row 1 (101, 3)
    // gets both marks, row 2 (101, 2) only the check, row 3 (102, 1) neither, and row 4 holds no
    // item.
    BoardServices::isOrderExist = [](int group, int value) { return group == 101; };
    BoardServices::isCompleteOrderExist = [](int group, int value) { return group == 101 && value == 3; };
    GameEvents::OnNewOrderAppear.Raise();
    // The marks need time to reach their final scales, which are compared exactly below.
    h->Advance(0.3);

    const struct {
        int y;
        bool check, highlight;
    } cases[] = {{1, true, true}, {2, true, false}, {3, false, false}, {4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        CellObject* view = View(0, c.y);
        EXPECT_EQ(Shown(view->Check()), c.check);
        EXPECT_EQ(Shown(view->Highlight()), c.highlight);
        if (c.check) {
            EXPECT_FLOAT_EQ(Scale(view->Check()), CellObject::CHECK_SCALE);
        }
        if (c.highlight) {
            EXPECT_FLOAT_EQ(Scale(view->Highlight()), CellObject::HIGHLIGHT_SCALE);
        }
    }

    // No order any more: the marks go at once.
    BoardServices::isOrderExist = {};
    BoardServices::isCompleteOrderExist = {};
    GameEvents::OnSetItem.Raise();
    EXPECT_FALSE(Shown(View(0, 1)->Check()));
    EXPECT_FALSE(Shown(View(0, 1)->Highlight()));
}

TEST_F(CellObjectTest, AViewTakenAgainFromItsPoolStillListens) {
    Put(2, 2, MakeItem(101, 1, ItemType::A));
    Build();
    h->Step();
    // The baseline is taken with a complete board. A second board of the same size must give the
    // same number: a view that kept its old subscription would raise it, and one that failed to
    // subscribe again would lower it.
    const size_t listeners = GameEvents::OnItemSelect.Count();
    // The next board build hands out released views again, without a new first set-up.
    Main::Object()->DestroyAll();
    h->Step();
    Build();
    h->Step();
    Select(ItemView(2, 2));
    EXPECT_TRUE(Shown(View(2, 2)->Cursor()));
    EXPECT_EQ(GameEvents::OnItemSelect.Count(), listeners) << "none left over from the earlier use";
}

} // namespace
