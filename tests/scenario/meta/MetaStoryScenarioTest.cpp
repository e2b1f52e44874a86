// The story after a finished group: the group's timeline, then the cutscene popup told line by line on taps
// until its close control, the play state held at Cutscene meanwhile; and the dialogue popup.
#include <gtest/gtest.h>

#include <string>

#include "data/CutsceneDataSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/utilities/Extensions.h"
#include "meta/UI_Cutscene.h"
#include "meta/UI_CutsceneScrollView.h"
#include "meta/UI_Dialogue.h"
#include "meta/UI_Dialogue_Character.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UI_ScrollView.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

// Plays the story popups inside the booted game: each test starts in the decoration scene, opens a
// cutscene or a dialogue, then alternates input with stepped time. One test reaches the cutscene
// through a real purchase, the others open their popup directly through the UI manager. Progress
// is read as the number of visible rows in the story list, compared with a count taken before the
// first tap.
class MetaStoryScenario : public MetaFixture {
protected:
    // The way into decoration is a cell on the board, so the boot has to come first. A fatal
    // failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        ASSERT_TRUE(EnterMeta());
    }
    static UI_Cutscene* OpenCutscene() { return Main::UI()->GetPopup<UI_Cutscene>(); }
    // Counts only active children of the list's content, so rows that exist but are hidden do not
    // count. The popup must be open, as the list is looked up under it by name.
    static int ListCount(UI_Cutscene* popup) {
        auto* list =
            Extensions::FindChild<UI_CutsceneScrollView>(popup->GetGameObject(), "CutSceneScrollView");
        int n = 0;
        eng::Transform& content = list->Content()->GetTransform();
        for (int i = 0; i < content.ChildCount(); ++i)
            if (content.GetChild(i)->GetGameObject()->ActiveSelf()) ++n;
        return n;
    }
    /// Taps the story list as the player taps the screen, far enough apart to count.
    void TapList() {
        UI_Cutscene* popup = OpenCutscene();
        // A failed ASSERT leaves only this helper; the calling test goes on to its next line.
        ASSERT_NE(popup, nullptr);
        eng::GameObject* list = Extensions::FindChild(popup->GetGameObject(), "CutSceneScrollView");
        const eng::Status tapped = h->TapObject(list->Path());
        ASSERT_TRUE(tapped.Ok()) << tapped.ErrorText();
        StepFor(0.2);
    }
};

TEST_F(MetaStoryScenario, TheLastSpotOfAGroupTellsItsStoryLineByLineUntilClosed) {
    // Two spots bought at once, the third as the player does.
    MetaScene::IsBuildEffectOff = true;
    Spot(1, 11)->Object()->PurchaseBtn()->OnClickButton();
    Spot(1, 12)->Object()->PurchaseBtn()->OnClickButton();
    // The flag is static and applies to every purchase, so it goes back to false before the third
    // one, which has to run its full build sequence.
    MetaScene::IsBuildEffectOff = false;
    StepFor(0.5);
    ASSERT_TRUE(TapBuy(1, 1, 13));
    ASSERT_TRUE(StepUntil([] { return OpenCutscene() != nullptr; }, 8));
    UI_Cutscene* popup = OpenCutscene();
    EXPECT_EQ(MetaScene::GetGameState(), GameState::Cutscene);
    // Two digits each for chapter 1, scene 1 and group 1, the group that spot 13 completes.
    EXPECT_EQ(popup->Key(), "01_01_01");
    EXPECT_EQ(Extensions::FindChild<UI_Text>(popup->GetGameObject(), "text_Title")->Text(),
              "The Shuttered Café");
    StepFor(0.6);

    const auto* lines = Main::Data()->CutsceneDataSo()->GetProperty("01_01_01");
    ASSERT_NE(lines, nullptr);
    const int rows = int(lines->size());
    ASSERT_EQ(rows, 4);
    // Whatever the popup shows by itself while opening is in this count. With 4 rows the taps give
    // before + 1 up to before + 4.
    const int before = ListCount(popup);
    // Each tap adds a line: the illustration first, then the three spoken lines.
    for (int i = 1; i <= rows; ++i) {
        TapList();
        EXPECT_EQ(ListCount(popup), before + i);
        // Still hidden after the fourth line: the control takes a fifth tap.
        EXPECT_FALSE(popup->IsCloseShown());
    }
    StepFor(0.6);
    const std::string third = "Ding-ding! Our very first customer could walk in any minute.";
    bool found = false;
    // Searches every text under the popup, so the check does not depend on which row holds the
    // line.
    for (UI_Text* text : popup->GetGameObject()->GetComponentsInChildren<UI_Text>())
        if (text->Text() == third) found = true;
    EXPECT_TRUE(found) << "the English line of the key, line 3";
    // One more tap shows the close control; a further one changes nothing.
    TapList();
    EXPECT_TRUE(popup->IsCloseShown());
    TapList();
    EXPECT_EQ(ListCount(popup), before + rows);
    EXPECT_EQ(MetaScene::GetGameState(), GameState::Cutscene);

    eng::GameObject* close = Extensions::FindChild(popup->GetGameObject(), "close_Cutscene");
    ASSERT_TRUE(h->TapObject(close->Path()).Ok());
    // Waits on the purchase, not on the popup: state, popup and zoom are checked once the spot's
    // whole sequence is over.
    ASSERT_TRUE(StepUntil([] { return !Spot(1, 13)->IsPurchasing(); }, 5));
    EXPECT_EQ(MetaScene::GetGameState(), GameState::Playing);
    EXPECT_EQ(OpenCutscene(), nullptr);
    EXPECT_NEAR(Camera()->Zoom(), 10, 0.05);
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

TEST_F(MetaStoryScenario, AReopenedCutsceneStartsAgainAtItsFirstLine) {
    UI_Cutscene* popup = Main::UI()->OpenPopup<UI_Cutscene>();
    ASSERT_NE(popup, nullptr);
    popup->Set(1, 1, 2);
    StepFor(0.6);
    const int before = ListCount(popup);
    TapList();
    TapList();
    EXPECT_EQ(ListCount(popup), before + 2);
    popup->Close();
    // Lets the close finish before the popup is opened a second time.
    StepFor(1);
    UI_Cutscene* again = Main::UI()->OpenPopup<UI_Cutscene>();
    again->Set(1, 1, 2);
    StepFor(0.6);
    EXPECT_EQ(again->NextLine(), 1);
    // Back at the first count, so the two rows told earlier are not carried over.
    EXPECT_EQ(ListCount(again), before);
    again->Close();
    StepFor(1);
}

TEST_F(MetaStoryScenario, ACutsceneWithoutLinesClosesAtOnce) {
    UI_Cutscene* popup = Main::UI()->OpenPopup<UI_Cutscene>();
    ASSERT_NE(popup, nullptr);
    bool closed = false;
    const int token = 0;
    // Subscribed before Set, because the popup closes inside that call and a later handler would
    // miss it.
    popup->OnClosed().Add(&token, [&closed] { closed = true; });
    popup->Set(9, 9, 9);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Logs().Contains("[UICutscene] properties are null"));
    StepFor(1);
    EXPECT_EQ(OpenCutscene(), nullptr);
    Logs().Clear();
}

TEST_F(MetaStoryScenario, TheDialogueShowsItsFirstLineAtOnceAndClosesAfterTheLast) {
    UI_Dialogue* dialogue = Main::UI()->OpenPopup<UI_Dialogue>();
    ASSERT_NE(dialogue, nullptr);
    dialogue->Set("00_00_00");
    auto* text = Extensions::FindChild<UI_Text>(dialogue->GetGameObject(), "text_Dialogue");
    // Read without stepping a frame, so Set itself must fill in the text.
    EXPECT_EQ(text->Text(), "Pimsy, look! Grandpa's old café by the sea. It's ours now!");
    EXPECT_TRUE(dialogue->LeftCharacter()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dialogue->RightCharacter()->GetGameObject()->ActiveSelf());
    StepFor(0.6);
    dialogue->OnClick();
    EXPECT_TRUE(dialogue->RightCharacter()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dialogue->LeftCharacter()->GetGameObject()->ActiveSelf());
    dialogue->OnClick();
    // The third click in all, which takes the dialogue past its last line.
    dialogue->OnClick();
    StepFor(1);
    EXPECT_EQ(Main::UI()->GetPopup<UI_Dialogue>(), nullptr);
}

TEST_F(MetaStoryScenario, OnlyAQuickShortTapOnTheListAddsALine) {
    UI_Cutscene* popup = Main::UI()->OpenPopup<UI_Cutscene>();
    ASSERT_NE(popup, nullptr);
    popup->Set(1, 2, 1);
    StepFor(0.6);
    eng::GameObject* list = Extensions::FindChild(popup->GetGameObject(), "CutSceneScrollView");
    // The middle of the screen is on the list.
    const eng::Vec2 at{540, 960};
    const int before = ListCount(popup);
    // Two taps 0.05 s apart: one line.
    ASSERT_TRUE(h->TapObject(list->Path()).Ok());
    // TapList leaves 0.2 s and its taps all count; at 0.05 s the second tap still reaches the list
    // but adds nothing.
    StepFor(0.05);
    ASSERT_TRUE(h->TapObject(list->Path()).Ok());
    StepFor(0.3);
    EXPECT_EQ(ListCount(popup), before + 1);
    // A long press and a drag only scroll.
    h->Hold(h->Screen(at), 0.4);
    StepFor(0.3);
    EXPECT_EQ(ListCount(popup), before + 1);
    // At 0.1 s this is much shorter than the hold, so it is the movement of 15 that keeps it from
    // counting as a tap.
    h->Drag(h->Screen(at), h->Screen({at.x, at.y + 15}), 0.1);
    StepFor(0.3);
    EXPECT_EQ(ListCount(popup), before + 1);
    popup->Close();
    StepFor(1);
}

} // namespace
