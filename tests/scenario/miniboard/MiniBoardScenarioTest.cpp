// The event played as a player meets it: the clock inside the winter window, a save at chapter 2, the board
// popup opened from the schedule, items generated and handed in, the session reported once, and the event
// gone once its window has closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/scene/GameContentsManager.h"
#include "board/scene/GameScene.h"
#include "data/BoardItemProperty.h"
#include "data/ItemData.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "hud/UI_MiniBoardCell.h"
#include "meta/MetaScene_PopupSequencer.h"
#include "meta/MetaSceneServices.h"
#include "miniboard/input/MiniBoard_InputController.h"
#include "miniboard/input/MiniBoard_ItemController.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Cell.h"
#include "miniboard/model/MiniBoard_Item.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "miniboard/screens/UI_Button_MiniBoard.h"
#include "miniboard/screens/UI_MiniBoard_Banners.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "miniboard/screens/UI_MiniBoard_CollectionBook.h"
#include "miniboard/screens/UI_MiniBoard_DailyGift.h"
#include "miniboard/screens/UI_MiniBoard_Start.h"
#include "miniboard/views/MiniBoard_BoardObject.h"
#include "miniboard/views/MiniBoard_ItemObject.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UIManager.h"

namespace {

constexpr double DAY = 86400;
constexpr MiniBoardEventType WINTER = MiniBoardEventType::SnowFlake;
constexpr const char* CELL =
    "@UI_Root/UI_GameScene/HUD_Order/OrderListScrollView/Viewport/Content/UI_MiniBoardCell";

class MiniBoardScenario : public MetaFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        ASSERT_TRUE(StepUntil(OverlayGone, 5));
        // 2025-12-26: inside the winter event.
        h->AdvanceUtc(-365 * DAY);
        Meta()->Chapter().SetValue(2);
        MiniBoard_InputController::ResetStateForTests();
    }
    void TearDown() override { MiniBoard_InputController::ResetStateForTests(); }

    static UI_MiniBoard_Board* BoardPopup() {
        UIManager* ui = Main::UI();
        return ui ? ui->GetPopup<UI_MiniBoard_Board>() : nullptr;
    }
    bool OpenBoard() {
        Main::GameContents()->CheckMiniBoardEvent();
        Main::GameContents()->OpenMiniBoard(WINTER);
        return StepUntil([] { return BoardPopup() && BoardPopup()->IsSetUp(); }, 3);
    }
    static eng::Vec2 ScreenOf(const MiniBoard_Item& item) {
        return eng::Camera::Main()->WorldToScreenPoint(item.ItemObject()->GetTransform().Position()).XY();
    }
    static MiniBoardEventPrefs* Record() { return Prefs::Get<MiniBoardEventPrefs>(); }
    /// Puts an event item of the level on the board, as a generated one stands once its flight is over.
    std::shared_ptr<MiniBoard_Item> Place(int value) {
        auto data = std::make_shared<ItemData>();
        data->group = int(WINTER);
        data->value = value;
        data->type = ItemType::MiniBoard;
        std::shared_ptr<MiniBoard_Item> item;
        MiniBoard_Cell* cell = nullptr;
        if (!BoardPopup()->MiniBoard()->TrySpawnItem({0, 0}, data, item, cell)) return nullptr;
        h->Advance(0.6);
        return item;
    }
};

TEST_F(MiniBoardScenario, TheBoardOpensFromTheScheduleAndGenerates) {
    GameContentsManager* contents = Main::GameContents();
    contents->CheckMiniBoardEvent();
    EXPECT_EQ(contents->CurrentEventType(), WINTER);
    ASSERT_TRUE(OpenBoard());
    Record()->AddItemStorage(WINTER, 1, 4);
    GameEvents::OnMiniBoardUpdated.Raise();
    h->Step(30);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(h->TapObject("UI_MiniBoard_Board_SnowFlake/Popup/Bottom/button_Generate").Ok());
        h->Advance(0.6);
    }
    EXPECT_EQ(BoardPopup()->MiniBoard()->GetItemsInBoard().size(), 4u);
    h->Screenshot("/tmp/mb_board.png");
}

// The enter event goes out within Set, a second Set of an open session sends none, and the exit goes out
// once however often the popup is closed or taken away.
TEST_F(MiniBoardScenario, OneSessionSendsOneEnterAndOneExit) {
    Main::GameContents()->CheckMiniBoardEvent();
    Main::GameContents()->OpenMiniBoard(WINTER);
    EXPECT_EQ(Tracked("te_miniboard_enter").size(), 1u) << "sent before any frame runs";
    UI_MiniBoard_Board* popup = BoardPopup();
    ASSERT_NE(popup, nullptr);
    popup->Set(WINTER);
    EXPECT_EQ(Tracked("te_miniboard_enter").size(), 1u);
    h->Step(20);
    popup->Close();
    popup->Close();
    h->Step(60);
    EXPECT_EQ(Tracked("te_miniboard_exit").size(), 1u);
}

// A second Set while the first still waits to build the views cancels the first: one view per cell.
TEST_F(MiniBoardScenario, ASecondSetCancelsTheFirstSetUp) {
    Main::GameContents()->CheckMiniBoardEvent();
    Main::GameContents()->OpenMiniBoard(WINTER);
    BoardPopup()->Set(WINTER);
    ASSERT_TRUE(StepUntil([] { return BoardPopup()->IsSetUp(); }, 3));
    h->Step(20);
    eng::GameObject* board = BoardPopup()->MiniBoard()->Object()->GetGameObject();
    EXPECT_EQ(board->GetTransform().ChildCount(), 25);
}

// A handed-in item leaves the board and the selection with it, so no finger can drag it afterwards.
TEST_F(MiniBoardScenario, AHandInClearsTheSelection) {
    ASSERT_TRUE(OpenBoard());
    std::shared_ptr<MiniBoard_Item> item = Place(6);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->ItemObject(), nullptr);
    MiniBoard_ItemController* controller = item->ItemObject()->Controller();
    ASSERT_NE(controller, nullptr);
    MiniBoard_InputController::SetCurrentItem(controller);
    ASSERT_EQ(MiniBoard_InputController::Current(), controller);

    BoardPopup()->TryGetMissionItem(item.get());
    h->Advance(1.5);
    EXPECT_EQ(MiniBoard_InputController::Current(), nullptr);
    EXPECT_EQ(MiniBoard_InputController::CurrentObject(), nullptr);
    EXPECT_TRUE(BoardPopup()->MiniBoard()->GetItemsInBoard().empty());
    EXPECT_EQ(Record()->GetMissionProgress(WINTER, 0).currentMissionCount, 1);
}

// A board built for an earlier occurrence is made anew when the saved event was started afresh.
TEST_F(MiniBoardScenario, ANewOccurrenceRebuildsTheBoard) {
    ASSERT_TRUE(OpenBoard());
    ASSERT_NE(Place(1), nullptr);
    const MiniBoard_Board* before = BoardPopup()->MiniBoard();
    BoardPopup()->Close();
    h->Step(60);
    Record()->ResetEventBoard(WINTER, "2026-12-22");
    Main::GameContents()->OpenMiniBoard(WINTER);
    ASSERT_TRUE(StepUntil([] { return BoardPopup() && BoardPopup()->IsSetUp(); }, 3));
    EXPECT_NE(BoardPopup()->MiniBoard(), before);
    EXPECT_TRUE(BoardPopup()->MiniBoard()->GetItemsInBoard().empty());
}

// Once the window has closed the event is neither current nor unlocked, without a new check.
TEST_F(MiniBoardScenario, TheEventEndsWithItsWindow) {
    GameContentsManager* contents = Main::GameContents();
    contents->CheckMiniBoardEvent();
    ASSERT_EQ(contents->CurrentEventType(), WINTER);
    h->AdvanceUtc(17 * DAY);
    EXPECT_EQ(contents->CurrentEventType(), MiniBoardEventType::None);
    EXPECT_FALSE(contents->IsCurrentUnlocked());
    EXPECT_EQ(contents->CurrentScheduleProperty(), nullptr);
}

// The player's road through one mission: two items dragged together merge into the next level, a double
// tap hands it in, the step reward is paid and reported, and the next mission comes up.
TEST_F(MiniBoardScenario, AMergeAndADoubleTapCompleteTheFirstMission) {
    ASSERT_TRUE(OpenBoard());
    std::shared_ptr<MiniBoard_Item> a = Place(5);
    std::shared_ptr<MiniBoard_Item> b = Place(5);
    ASSERT_TRUE(a && b);
    h->Drag(ScreenOf(*a), ScreenOf(*b), 0.3);
    h->Advance(1);
    const auto items = BoardPopup()->MiniBoard()->GetItemsInBoard();
    ASSERT_EQ(items, (std::vector<std::string>{std::to_string(int(WINTER)) + "_6"}));
    h->Screenshot("/tmp/mb_merged.png");

    MiniBoard_Item* merged = nullptr;
    for (MiniBoard_Cell* cell : BoardPopup()->MiniBoard()->Cells())
        if (cell->Item()) merged = cell->Item().get();
    ASSERT_NE(merged, nullptr);
    const eng::Vec2 at = ScreenOf(*merged);
    h->Tap(at);
    h->Advance(0.1);
    h->Tap(at);
    h->Advance(2);
    EXPECT_TRUE(BoardPopup()->MiniBoard()->GetItemsInBoard().empty());
    EXPECT_TRUE(Record()->GetMissionProgress(WINTER, 0).isCompleted);
    ASSERT_EQ(Tracked("te_miniboard_reward_claim").size(), 1u);
    EXPECT_EQ(Tracked("te_miniboard_reward_claim").back().properties["step_index"], 0);
    ASSERT_TRUE(BoardPopup()->GetCurrentMissionItem().has_value());
    EXPECT_EQ(BoardPopup()->GetCurrentMissionItem()->value, 7);
    h->Screenshot("/tmp/mb_mission.png");
}

// A wrong item is refused before anything changes: it stays on the board and the mission count stays.
TEST_F(MiniBoardScenario, AWrongItemIsRefusedWithoutAChange) {
    ASSERT_TRUE(OpenBoard());
    std::shared_ptr<MiniBoard_Item> item = Place(2);
    ASSERT_NE(item, nullptr);
    BoardPopup()->TryGetMissionItem(item.get());
    h->Advance(1);
    EXPECT_EQ(BoardPopup()->MiniBoard()->GetItemsInBoard().size(), 1u);
    EXPECT_EQ(Record()->GetMissionProgress(WINTER, 0).currentMissionCount, 0);
    EXPECT_TRUE(h->Logs().Contains("Item mismatch"));
}

// The board hears fingers only while its popup is the top one: under another popup a press selects nothing.
TEST_F(MiniBoardScenario, APopupOverTheBoardTakesTheFingers) {
    ASSERT_TRUE(OpenBoard());
    std::shared_ptr<MiniBoard_Item> item = Place(1);
    ASSERT_NE(item, nullptr);
    const eng::Vec2 at = ScreenOf(*item);
    ASSERT_TRUE(Main::GameContents()->CurrentScheduleProperty());
    Main::UI()->OpenPopup<UI_MiniBoard_Banners>("UI_MiniBoard_Banners_SnowFlake");
    h->Step(30);
    h->Tap(at);
    h->Step();
    EXPECT_EQ(MiniBoard_InputController::Current(), nullptr);
    Main::UI()->GetPopup<UI_MiniBoard_Banners>()->Close();
    h->Step(60);
    h->Tap(at);
    h->Step();
    EXPECT_NE(MiniBoard_InputController::Current(), nullptr) << "the board's own again";
}

// The board closes itself when the window ends while it is open, with one exit event.
TEST_F(MiniBoardScenario, TheBoardClosesWhenTheWindowEnds) {
    ASSERT_TRUE(OpenBoard());
    h->AdvanceUtc(17 * DAY);
    h->Step(60);
    EXPECT_EQ(BoardPopup(), nullptr);
    EXPECT_EQ(Tracked("te_miniboard_exit").size(), 1u);
}

// A chapter-2 save entering the decoration scene meets the start popup once per occurrence; its start
// button gives ten level-1 items once and lands on the event board in the board scene.
TEST_F(MiniBoardScenario, TheStartPopupLeadsToTheBoardWithTheStartGiftOnce) {
    ASSERT_TRUE(EnterMeta());
    ASSERT_TRUE(StepUntil([] { return Main::UI()->GetPopup<UI_MiniBoard_Start>() != nullptr; }, 2));
    EXPECT_TRUE(Main::GameContents()->IsCurrentUnlocked());
    h->Step(40);
    h->Screenshot("/tmp/mb_start.png");
    UI_MiniBoard_Start* start = Main::UI()->GetPopup<UI_MiniBoard_Start>();
    EXPECT_EQ(start->CurrentType(), WINTER);
    ASSERT_TRUE(h->TapObject("UI_MiniBoard_Start_SnowFlake/Popup/button_Start").Ok());
    start->OnButton();
    EXPECT_EQ(Record()->GetTotalItemStorageCount(WINTER), 10) << "a second press gives nothing more";
    ASSERT_TRUE(StepUntil([] { return BoardReady() && BoardPopup() && BoardPopup()->IsSetUp(); }, 10));
    EXPECT_EQ(GameScene::Current()->EnterTrigger, UI_MiniBoard_Start::ENTER_TRIGGER);
    EXPECT_TRUE(MiniBoardScreens::IsStartGiftTaken(WINTER));

    // Back on the board, the strip's event cell shows the stored items and leads to the board again.
    BoardPopup()->Close();
    h->Step(60);
    auto* cell = eng::GameObject::FindObjectOfType<UI_MiniBoardCell>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->EventType(), WINTER);
    h->Screenshot("/tmp/mb_strip.png");
    ASSERT_TRUE(h->TapObject(CELL).Ok());
    EXPECT_TRUE(StepUntil([] { return BoardPopup() && BoardPopup()->IsSetUp(); }, 3));
}

// The decoration screen shows the event's icon while the event runs; it leads to the banners, whose board
// banner leads to the event board.
TEST_F(MiniBoardScenario, TheIconAndTheBannersLeadToTheBoard) {
    ASSERT_TRUE(EnterMeta());
    ASSERT_TRUE(StepUntil([] { return Main::UI()->GetPopup<UI_MiniBoard_Start>() != nullptr; }, 2));
    Main::UI()->GetPopup<UI_MiniBoard_Start>()->Close();
    h->Step(60);
    auto* button = eng::GameObject::FindObjectOfType<UI_Button_MiniBoard>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(button->CurrentType(), WINTER);
    h->Screenshot("/tmp/mb_meta.png");
    button->OnButton();
    ASSERT_TRUE(StepUntil([] { return Main::UI()->GetPopup<UI_MiniBoard_Banners>() != nullptr; }, 2));
    h->Step(40);
    h->Screenshot("/tmp/mb_banners.png");
    ASSERT_TRUE(h->TapObject("UI_MiniBoard_Banners_SnowFlake/Popup/button_Board").Ok());
    ASSERT_TRUE(StepUntil([] { return BoardReady() && BoardPopup() && BoardPopup()->IsSetUp(); }, 10));
    EXPECT_EQ(GameScene::Current()->EnterTrigger, UI_MiniBoard_Banners::ENTER_TRIGGER);
}

} // namespace

// The decoration scene asks the event's own rule: a gift already taken today reserves nothing, the next
// day's gift is reserved again.
TEST_F(MiniBoardScenario, TheDecorationPopupsFollowTheEventsDailyGiftRule) {
    GameContentsManager* contents = Main::GameContents();
    contents->CheckMiniBoardEvent();
    contents->UnlockContents(GameContentsManager::MiniBoardContentKey(WINTER), true);
    ASSERT_TRUE(contents->IsCurrentUnlocked());
    int reserved = 0;
    MetaSceneServices::reserveMiniBoardDailyGift = [&](MiniBoardEventType, std::string_view) { ++reserved; };
    MetaSceneServices::reserveMiniBoardParade = {};

    ASSERT_TRUE(MiniBoardScreens::CanReceiveDailyGift(WINTER));
    DailyGiftPrefs* gifts = Prefs::Get<DailyGiftPrefs>();
    const std::string key =
        std::string(MiniBoardScreens::DAILY_GIFT_KEY) + MiniBoardScreens::LowerName(WINTER);
    DailyGiftData taken = gifts->GetData(key);
    taken.dailyReceived = true;
    gifts->UpdateData(key, taken);
    MetaScene_PopupSequencer().Run();
    EXPECT_EQ(reserved, 0);

    h->AdvanceUtc(DAY);
    MetaScene_PopupSequencer().Run();
    EXPECT_EQ(reserved, 1);
}

// The event's gift is taken once a day under its own key, its items go to the event's storage, and the
// popup closes itself when the window ends.
TEST_F(MiniBoardScenario, TheDailyGiftGivesOnceAndClosesWithTheEvent) {
    Main::GameContents()->CheckMiniBoardEvent();
    MiniBoardScreens::OpenDailyGift(WINTER);
    UIManager* ui = Main::UI();
    ASSERT_TRUE(StepUntil([&] { return ui->GetPopup<UI_MiniBoard_DailyGift>() != nullptr; }, 3));
    h->Step(30);
    h->Screenshot("/tmp/mb_daily_gift.png");
    const int64_t before = Record()->GetTotalItemStorageCount(WINTER);
    ASSERT_TRUE(MiniBoardScreens::CanReceiveDailyGift(WINTER));
    ASSERT_TRUE(h->TapObject("UI_MiniBoard_DailyGift_SnowFlake/Popup/Day_1/button_Highlight").Ok());
    h->Advance(2);
    EXPECT_EQ(Record()->GetTotalItemStorageCount(WINTER), before + 15);
    EXPECT_FALSE(MiniBoardScreens::CanReceiveDailyGift(WINTER));
    EXPECT_FALSE(ui->GetPopup<UI_MiniBoard_DailyGift>()->OnReceive());
    EXPECT_EQ(Record()->GetTotalItemStorageCount(WINTER), before + 15);

    h->AdvanceUtc(17 * DAY);
    EXPECT_TRUE(StepUntil([&] { return ui->GetPopup<UI_MiniBoard_DailyGift>() == nullptr; }, 3));
}

// The collection page lists the event's own items, then its boxes group by group.
TEST_F(MiniBoardScenario, TheCollectionPageListsTheItemsAndTheBoxesInGroupOrder) {
    Main::GameContents()->CheckMiniBoardEvent();
    MiniBoardScreens::OpenCollectionBook(WINTER);
    UIManager* ui = Main::UI();
    ASSERT_TRUE(StepUntil([&] { return ui->GetPopup<UI_MiniBoard_CollectionBook>() != nullptr; }, 3));
    h->Step(30);
    h->Screenshot("/tmp/mb_collection.png");
    UI_MiniBoard_CollectionBook* page = ui->GetPopup<UI_MiniBoard_CollectionBook>();
    const auto items = page->GetEventItems();
    ASSERT_FALSE(items.empty());
    for (const BoardItemProperty* row : items)
        EXPECT_EQ(row->group, int(WINTER));
    const auto boxes = page->GetBoxesItems();
    ASSERT_FALSE(boxes.empty());
    for (size_t i = 1; i < boxes.size(); ++i)
        EXPECT_LE(boxes[i - 1]->group, boxes[i]->group);
    EXPECT_EQ(boxes.front()->group, int(WINTER) + 100);
}
