// A new player led through the board tutorial and the first decoration tutorial by tapping only where the
// spotlight points, a restart in the middle, and the decoration steps that must not finish on their own.
#include <gtest/gtest.h>

#include <string>

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/orders/OrderManager.h"
#include "board/scene/GameContentsManager.h"
#include "board/scene/GameScene.h"
#include "board/views/CellObject.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/ui/Canvas.h"
#include "features/itemcollection/UI_ItemCollection.h"
#include "frame/managers/GameEvents.h"
#include "hud/GameSceneTutorial.h"
#include "hud/MetaSceneTutorial.h"
#include "hud/TutorialFocus.h"
#include "hud/UI_Focus.h"
#include "meta/UI_MetaBottom.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* HOLE = "UI_Focus/Popup/image_Focus/focus_click";
using BoardKeys = GameSceneTutorial::Keys;
using MetaKeys = MetaSceneTutorial::Keys;

class TutorialScenario : public MetaFixture {
protected:
    TutorialScenario() { WithTutorials(); }
    static void WithTutorials() {
        GameSceneTutorial::Install();
        MetaSceneTutorial::Install();
    }
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        ASSERT_TRUE(StepUntil(OverlayGone, 5));
    }
    bool RestartWithTutorials() {
        Restart();
        WithTutorials();
        ResetMetaStatics();
        return BootToBoard() && StepUntil(OverlayGone, 5);
    }

    static UI_Focus* Focus() { return dynamic_cast<UI_Focus*>(Main::UI()->CurrentFocus()); }
    static eng::Vec2 CellPoint(int x, int y) {
        Cell* cell = Main::Board()->GetBoard()->At(x, y);
        return TutorialFocus::ScreenPointOf(cell->Object()->GetTransform());
    }
    /// The step shows its spotlight over the dimmed screen and has not saved its key.
    void ExpectWaiting(const std::string& key, bool board = true) {
        SCOPED_TRACE(key);
        ASSERT_NE(Focus(), nullptr);
        EXPECT_TRUE(Focus()->GetCanvas()->IsEnabled()) << "no dim";
        EXPECT_FALSE(board ? GameSceneTutorial::IsCompleted(key) : MetaSceneTutorial::IsCompleted(key))
            << "saved before it was done";
        EXPECT_EQ(board ? GameScene::GetGameState() : MetaScene::GetGameState(), GameState::InTutorial);
    }
    /// The step saved its key; the board input is on unless the next step is the order's, which holds it.
    static void ExpectDone(const std::string& key) {
        EXPECT_TRUE(GameSceneTutorial::IsCompleted(key)) << key;
        if (key != BoardKeys::SEVENTH_MERGE)
            EXPECT_TRUE(InputController::AllowInput) << key << " left the board input off";
    }
    /// A spotlight that takes taps in its hole (the merge and spawn steps' do not).
    static bool TappableFocus() { return Focus() && Focus()->FocusClick()->ActiveSelf(); }
    /// Taps the spotlight's hole.
    void TapHole() { ASSERT_TRUE(h->TapObject(HOLE).Ok()) << h->TapObject(HOLE).ErrorText(); }

    struct Move {
        const char* key;
        IntPair from, to;
    };
    /// Plays the merge and spawn steps from `first` on, checking each before and after.
    void PlayBoardMoves(size_t first, size_t last) {
        static const Move moves[] = {
            {BoardKeys::FIRST_MERGE, {3, 5}, {4, 5}},   {BoardKeys::SECOND_MERGE, {4, 5}, {2, 5}},
            {BoardKeys::THIRD_MERGE, {2, 5}, {3, 4}},   {BoardKeys::FOURTH_SPAWN, {3, 4}, {3, 4}},
            {BoardKeys::FIFTH_SPAWN, {3, 4}, {3, 4}},   {BoardKeys::SIXTH_MERGE, {4, 5}, {5, 5}},
            {BoardKeys::SEVENTH_MERGE, {5, 5}, {5, 4}},
        };
        for (size_t i = first; i <= last; ++i) {
            const Move& m = moves[i];
            SCOPED_TRACE(m.key);
            ExpectWaiting(m.key);
            if (m.from == m.to) {
                // A generator spawns on the second tap.
                for (int tap = 0; tap < 3 && !GameSceneTutorial::IsCompleted(m.key); ++tap) {
                    h->Tap(CellPoint(m.from.x, m.from.y));
                    StepFor(0.6);
                }
            } else {
                h->Drag(CellPoint(m.from.x, m.from.y), CellPoint(m.to.x, m.to.y), 0.4);
                StepFor(0.8);
            }
            ExpectDone(m.key);
        }
    }
    void StepFor(double seconds) {
        for (double t = 0; t < seconds; t += FRAME)
            h->Step();
    }
};

TEST_F(TutorialScenario, AFreshSaveIsLedThroughTheBoardAndTheFirstDecoration) {
    PlayBoardMoves(0, 6);

    // The order: the card of the order the merges made, handed in by a tap on it.
    ASSERT_TRUE(StepUntil(TappableFocus, 3));
    ExpectWaiting(BoardKeys::EIGHTH_ORDER);
    EXPECT_FALSE(InputController::AllowInput) << "the board must wait for the order tap";
    const int64_t before = Gold();
    TapHole();
    StepFor(1.5);
    ExpectDone(BoardKeys::EIGHTH_ORDER);
    EXPECT_GT(Gold(), before) << "the order was not handed in";

    // The way to the decoration scene.
    ASSERT_TRUE(StepUntil(TappableFocus, 3));
    ExpectWaiting(BoardKeys::GO_META);
    TapHole();
    ASSERT_TRUE(StepUntil(MetaReady, 10));
    EXPECT_TRUE(GameSceneTutorial::IsCompleted(BoardKeys::GO_META));

    // The first spot, bought from the spotlight.
    ASSERT_TRUE(StepUntil(TappableFocus, 5));
    ExpectWaiting(MetaKeys::FIRST_DECO, false);
    const int64_t gold = Gold();
    TapHole();
    h->Step();
    EXPECT_LT(Gold(), gold);
    EXPECT_TRUE(MetaSceneTutorial::IsCompleted(MetaKeys::FIRST_DECO));

    // Back to the board once the purchase has played.
    ASSERT_TRUE(StepUntil(TappableFocus, 10));
    ExpectWaiting(MetaKeys::GO_MERGE, false);
    TapHole();
    ASSERT_TRUE(StepUntil([] { return BoardReady() && GameScene::Current() && OverlayGone(); }, 10));
    EXPECT_EQ(GameScene::Current()->EnterTrigger, MetaSceneTutorial::GO_MERGE_TRIGGER);
    EXPECT_TRUE(MetaSceneTutorial::IsCompleted(MetaKeys::GO_MERGE));

    // The item information step opens the popup and explains merging over its levels; a dim tap after the
    // close wait ends the introduction, and closing the popup gives the board back.
    ASSERT_TRUE(StepUntil(TappableFocus, 3));
    ExpectWaiting(BoardKeys::SHOW_ITEM_COLLECTION);
    TapHole();
    StepFor(0.5);
    EXPECT_TRUE(GameSceneTutorial::IsCompleted(BoardKeys::SHOW_ITEM_COLLECTION));
    ASSERT_NE(Main::UI()->GetPopup<UI_ItemCollection>(), nullptr);
    ASSERT_NE(Focus(), nullptr) << "no merge explanation over the popup";
    StepFor(3.5);
    h->Tap({20, 20});
    StepFor(0.5);
    EXPECT_EQ(Focus(), nullptr) << "the dim stayed up";
    Main::UI()->GetPopup<UI_ItemCollection>()->Close();
    StepFor(1);
    EXPECT_TRUE(InputController::AllowInput) << "the board input stayed off";
    EXPECT_EQ(GameScene::GetGameState(), GameState::Playing);
}

TEST_F(TutorialScenario, ARestartInTheMiddleResumesAtTheSavedStep) {
    PlayBoardMoves(0, 1);
    ASSERT_TRUE(RestartWithTutorials());
    EXPECT_TRUE(GameSceneTutorial::IsCompleted(BoardKeys::SECOND_MERGE));
    PlayBoardMoves(2, 3);
}

TEST_F(TutorialScenario, TheFirstDecorationStaysPendingWhenTheGoldIsShort) {
    SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    for (const GameSceneTutorial::Step& step : GameSceneTutorial::TutorialSequence())
        prefs->Set(std::string(GameSceneTutorial::KEY_PREFIX) + step.key, true);
    Main::UI()->CloseFocus();
    GameScene::SetGameState(GameState::Playing);
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(10);
    Main::Data()->AddGold(0);
    // The go-to-decoration cell shows only while the gold pays for a spot: the scene is entered directly.
    Main::Scene()->SwitchAsync(MetaScene::SCENE_NAME);
    ASSERT_TRUE(StepUntil(MetaReady, 10));
    ASSERT_TRUE(StepUntil(TappableFocus, 5));
    TapHole();
    StepFor(0.5);
    EXPECT_FALSE(MetaSceneTutorial::IsCompleted(MetaKeys::FIRST_DECO));
    EXPECT_FALSE(MetaSceneTutorial::IsCompleted(MetaKeys::GO_MERGE));
    EXPECT_EQ(Gold(), 10);
}

TEST_F(TutorialScenario, ARevealStepGivesTheCameraBackAndLaterLevelsWait) {
    SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    for (const char* key :
         {MetaKeys::FIRST_DECO, MetaKeys::GO_MERGE, MetaKeys::LEVEL_REWARD, MetaKeys::COLLECTION_BOOK})
        prefs->Set(std::string(MetaSceneTutorial::KEY_PREFIX) + key, true);
    Prefs::Get<PlayPrefs>()->Level().SetValue(3);
    Main::Scene()->SwitchAsync(MetaScene::SCENE_NAME);
    ASSERT_TRUE(StepUntil(MetaReady, 10));
    StepFor(0.5);
    EXPECT_TRUE(MetaSceneTutorial::IsCompleted(MetaKeys::ROULETTE));
    EXPECT_FALSE(MetaSceneTutorial::IsCompleted(MetaKeys::PASS));
    EXPECT_EQ(Focus(), nullptr);
    EXPECT_EQ(MetaScene::GetGameState(), GameState::Playing);
    eng::Transform* roulette = MetaScene::Current()->SceneUI()->BottomHud()->RouletteButton();
    ASSERT_NE(roulette, nullptr);
    EXPECT_TRUE(roulette->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(roulette->LocalScale().x, 1, 1e-3f);
}

TEST_F(TutorialScenario, TheBoardHostsTheContentGuidesSpotlight) {
    // Past the board tutorial, a bubble copy on a cell starts the bubble tutorial's spotlight over that cell.
    SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    for (const GameSceneTutorial::Step& step : GameSceneTutorial::TutorialSequence())
        prefs->Set(std::string(GameSceneTutorial::KEY_PREFIX) + step.key, true);
    Main::UI()->CloseFocus();
    GameScene::SetGameState(GameState::Playing);
    Cell* cell = Main::Board()->GetBoard()->At(5, 4);
    ASSERT_NE(cell->GetItem(), nullptr);
    Main::GameContents()->CheckBubbleTutorial(cell);
    EXPECT_TRUE(Main::GameContents()->IsBubbleTutorialRunning());
    ASSERT_NE(Focus(), nullptr);
    EXPECT_TRUE(Focus()->FocusClick()->ActiveSelf());
    // Leaving the board takes the host away, which ends the running guide.
    Main::Scene()->SwitchAsync(MetaScene::SCENE_NAME);
    ASSERT_TRUE(StepUntil(MetaReady, 10));
    EXPECT_FALSE(Main::GameContents()->IsBubbleTutorialRunning());
}

} // namespace
