// The game from its boot scene onto the board, as a player first sees it, and again after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/scene/GameScene.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "frame/managers/EventManager.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UIManager.h"

namespace {

/// Boots with the real save records in a data folder that outlives a restart, in a country with analytics on.
class BoardSceneScenario : public RestartableBootFixture {
protected:
    /// "group_value" of the item model on every cell that holds one, by cell key.
    static std::map<std::string, std::string> BoardItems() {
        // A sorted map of plain strings, so two boards compare equal whatever order their cells
        // come in. An item of group 2 and value 3 is stored as 2_3, and an empty cell has no
        // entry.
        std::map<std::string, std::string> items;
        for (Cell* cell : Main::Board()->GetBoard()->Cells())
            if (const auto& item = cell->GetItem())
                items[BoardPrefs::GetCellKey(cell->X(), cell->Y())] =
                    std::to_string(item->Group()) + "_" + std::to_string(item->Value());
        return items;
    }
    // Usable as a wait condition, since the overlay may go away some frames after the board is
    // ready.
    static bool OverlayGone() { return Loader()->CurrentLoadingType() == LoadingType::None; }
};

TEST_F(BoardSceneScenario, TheFirstBoardIsTheStartingBoardAndARestartBringsItBack) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(Main::Event()->IsEnabled());
    ASSERT_TRUE(StepUntil(OverlayGone, 2));
    EXPECT_FLOAT_EQ(LoaderAlpha(), 0);
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;

    // The starting board: 63 cells, the items where it has them on open cells, badges on locked upper rows.
    Board* board = Main::Board()->GetBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Cells().size(), 63u);
    BoardPrefs* boardPrefs = Prefs::Get<BoardPrefs>();
    int items = 0, badges = 0;
    for (Cell* cell : board->Cells()) {
        SCOPED_TRACE(BoardPrefs::GetCellKey(cell->X(), cell->Y()));
        // The expected cell comes from the default records, so the loop compares the board with
        // its source and not with a copied table.
        std::shared_ptr<CellData> start = boardPrefs->GetDefaultCell(cell->X(), cell->Y());
        ASSERT_NE(start, nullptr);
        // A cell without unlock data counts as open.
        const bool locked = start->unlockData && start->unlockData->isLocked;
        ASSERT_NE(cell->Object(), nullptr);
        EXPECT_EQ(cell->IsLocked(), locked);
        // A locked cell in row 0 shows no badge, so the badges counted here are fewer than the
        // locked cells if that row has any.
        EXPECT_EQ(cell->Object()->LevelLock()->ActiveSelf(), locked && cell->Y() != 0);
        badges += cell->Object()->LevelLock()->ActiveSelf() ? 1 : 0;
        // A locked cell may have an item in its record, but the board must not show it as the
        // cell's item yet.
        const bool expectItem = start->HasItem() && !locked;
        ASSERT_EQ(cell->GetItem() != nullptr, expectItem);
        if (!expectItem) continue;
        ++items;
        EXPECT_EQ(cell->GetItem()->Group(), start->itemData->group);
        EXPECT_EQ(cell->GetItem()->Value(), start->itemData->value);
        ItemObject* view = cell->GetItem()->GetItemObject();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->Controller(), nullptr) << "the board was handed its controllers once shown";
    }
    // Guards against a loop that passes because no cell had an item to compare.
    EXPECT_GT(items, 5);
    EXPECT_EQ(badges, 14);

    // The scene is playing, takes touches and opened one session with the login counted.
    EXPECT_EQ(GameScene::GetGameState(), GameState::Playing);
    EXPECT_TRUE(InputController::AllowInput);
    ASSERT_NE(InputController::Instance(), nullptr);
    // Exactly one event, so entering the board is not reported twice. It has to list as many items
    // as the loop has just counted.
    const auto enters = Tracked(GameScene::BOARD_ENTER_EVENT);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(enters[0].properties["board_session_number"], 1);
    EXPECT_EQ(enters[0].properties["board_items"].size(), size_t(items));
    EXPECT_EQ(Prefs::Get<ActionLogPrefs>()->GetCumulativeCount(GameActionType::LOGIN, ""), 1);
    // A copy made of strings, which stays valid through the restart. The board and record pointers
    // taken above are not used after it.
    const std::map<std::string, std::string> before = BoardItems();

    Restart();
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(StepUntil(OverlayGone, 2));
    EXPECT_EQ(BoardItems(), before) << "the same board, from the saved records";
    // The session count grows with each start, while the login below is counted once a day and
    // stays at 1.
    EXPECT_EQ(Prefs::Get<PlayPrefs>()->SessionCount(), 2);
    const auto again = Tracked(GameScene::BOARD_ENTER_EVENT);
    // One event again and not two: the tracked list covers only the run since the restart.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].properties["board_session_number"], 2);
    EXPECT_EQ(Prefs::Get<ActionLogPrefs>()->GetCumulativeCount(GameActionType::LOGIN, ""), 1)
        << "the same UTC day";
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

TEST_F(BoardSceneScenario, ABoardThatCannotBeBuiltSaysSoAndEachRetryTriesAgain) {
    int tries = 0;
    // The return type is written out because the body only throws, and the lambda would otherwise
    // be deduced to return void.
    GameScene::screen.open = [&](GameScene&) -> UI_Scene* {
        ++tries;
        throw std::runtime_error("no screen");
    };
    // Only the boot is awaited here, since the board is never reached.
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(
        StepUntil([&] { return Logs().Contains("[GameScene] Initialization error : no screen"); }, 30));
    StepFor(3);
    EXPECT_FALSE(Main::Scene()->IsReadyGameScene());
    EXPECT_FALSE(Loader()->IsShowing()) << "no endless loading screen";
    EXPECT_EQ(InputController::Instance(), nullptr);
    EXPECT_TRUE(Tracked(GameScene::BOARD_ENTER_EVENT).empty());
    UI_MessagePopup* popup = Main::UI()->GetPopup<UI_MessagePopup>();
    ASSERT_NE(popup, nullptr);
    // Time alone starts no further attempt; the scene waits for the player to answer the popup.
    EXPECT_EQ(tries, 1);

    // Closing the popup is what starts the retry, so the tries go from 1 to 2.
    popup->Close();
    StepFor(3);
    EXPECT_EQ(tries, 2);
    EXPECT_FALSE(Main::Scene()->IsReadyGameScene());
    EXPECT_NE(Main::UI()->GetPopup<UI_MessagePopup>(), nullptr) << "a second failure asks again";
}

} // namespace
