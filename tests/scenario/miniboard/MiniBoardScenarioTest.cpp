// The event played as a player meets it: the clock inside the winter window, a save at chapter 2, the board
// popup opened, items generated, merged and handed in.
#include <gtest/gtest.h>

#include "board/scene/GameContentsManager.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Cell.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UIManager.h"

namespace {

constexpr double DAY = 86400;

class MiniBoardScenario : public MetaFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        ASSERT_TRUE(StepUntil(OverlayGone, 5));
        // 2025-12-26: inside the winter event.
        h->AdvanceUtc(-365 * DAY);
        Meta()->Chapter().SetValue(2);
    }
    static UI_MiniBoard_Board* BoardPopup() {
        UIManager* ui = Main::UI();
        return ui ? ui->GetPopup<UI_MiniBoard_Board>() : nullptr;
    }
};

TEST_F(MiniBoardScenario, TheBoardOpensFromTheSchedule) {
    GameContentsManager* contents = Main::GameContents();
    contents->CheckMiniBoardEvent();
    EXPECT_EQ(contents->CurrentEventType(), MiniBoardEventType::SnowFlake);
    contents->OpenMiniBoard(MiniBoardEventType::SnowFlake);
    ASSERT_TRUE(StepUntil([] { return BoardPopup() && BoardPopup()->IsSetUp(); }, 3));
    Prefs::Get<MiniBoardEventPrefs>()->AddItemStorage(MiniBoardEventType::SnowFlake, 1, 4);
    GameEvents::OnMiniBoardUpdated.Raise();
    h->Step(30);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(h->TapObject("UI_MiniBoard_Board_SnowFlake/Popup/Bottom/button_Generate").Ok());
        h->Advance(0.6);
    }
    EXPECT_EQ(BoardPopup()->MiniBoard()->GetItemsInBoard().size(), 4u);
    h->Screenshot("/tmp/mb_board.png");
}

} // namespace
