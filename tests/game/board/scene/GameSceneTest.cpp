// The board scene's start, play state, board sessions and daily login, without the boot scene around it.
#include <gtest/gtest.h>

#include <stdexcept>

#include <memory>
#include <string>
#include <vector>

#include "board/input/InputController.h"
#include "board/model/ItemManager.h"
#include "board/scene/GameScene.h"
#include "board/views/CellObject.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "frame/managers/EventManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "tests/game/board/model/BoardFixture.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UIManager.h"

namespace {

/// Counts what the scene asks of its tutorial.
class CountingTutorial : public IGameSceneTutorial {
public:
    // The counters belong to the test, not to the tutorial, which is handed over as a unique_ptr
    // and may be gone when they are read. They must outlive the scene's last call to the tutorial.
    explicit CountingTutorial(int& checks, int& disposals) : _checks(checks), _disposals(disposals) {}
    void CheckTutorial() override { ++_checks; }
    void Dispose() override { ++_disposals; }

private:
    int& _checks;
    int& _disposals;
};

// A test fills the cells with Put and Lock first, then calls Enter, because the cells are stored
// only there, just before the scene component is added. Rebuild needs the scene that Enter made.
class GameSceneTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Main::Event()->SetEnabled(true);
        // The scene's base looks for an event system and makes one only when there is none.
        eng::GameObject::Create(SceneBase::EVENT_SYSTEM);
    }
    void TearDown() override {
        // The hooks a test sets capture its locals: they go before the scene does.
        GameScene::screen = {};
        GameScene::makeTutorial = {};
        BoardFixture::TearDown();
    }

    /// The board scene's object in the test scene, stepped until its board is built.
    GameScene* Enter() {
        // The saved cells must be in place before the component exists, since the board is built
        // from them. Items put into the cells after this line would not be in the stored copy the
        // scene starts from.
        Prefs::Get<BoardPrefs>()->SetCells(cells);
        scene = eng::GameObject::Create(GameScene::SCENE_NAME)->AddComponent<GameScene>();
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer. A board that is not ready within 120 steps is recorded
        // as a failure and the test goes on.
        EXPECT_TRUE(h->StepUntil([this] { return scene->IsBoardBuilt(); }, 120));
        return scene;
    }
    /// Runs another board build on the same scene object.
    void Rebuild() {
        bool done = false;
        // The lambda captures nothing and takes the scene and the flag as parameters. Parameters
        // are kept in the coroutine's own frame, while captures would live in the lambda object,
        // which the coroutine does not keep alive across the wait for StartGame.
        auto build = [](GameScene* s, bool& flag) -> eng::Task<> {
            co_await s->StartGame();
            flag = true;
        };
        build(scene, done).Forget("rebuild");
        ASSERT_TRUE(h->StepUntil([&] { return done; }, 120));
    }
    // The step after the switch gives the scene a frame to react, so tests can read the session
    // events as soon as this returns.
    void Pause(bool paused) {
        h->GetEngine().SetPaused(paused);
        h->Step();
    }
    // Reads the cumulative total from the log, so builds within one test add up: callers compare
    // it before and after a Rebuild or a resume.
    static int Logins() {
        return Prefs::Get<ActionLogPrefs>()->GetCumulativeCount(GameActionType::LOGIN, "");
    }

    // Null until AddComponent has returned, in Enter or in the failed build test, so a hook that
    // runs during AddComponent would still see null here.
    GameScene* scene = nullptr;
};

TEST_F(GameSceneTest, ABoardBuildPlaysOpensASessionAndCountsTheLogin) {
    Put(2, 3, MakeItem(101, 2, ItemType::A));
    Put(4, 4, MakeItem(101, 1, ItemType::A));
    Enter();

    EXPECT_EQ(GameScene::GetGameState(), GameState::Playing);
    EXPECT_TRUE(Main::Scene()->IsReadyGameScene());
    EXPECT_EQ(GameScene::Current(), scene);
    EXPECT_TRUE(scene->IsResourcesLoaded());
    ASSERT_NE(Main::Board()->GetBoard(), nullptr);
    // The grid is 7 columns by 9 rows: x runs from 0 to 6 and y from 0 to 8, which gives 63 cells
    // and makes (6, 8) the far corner checked below.
    EXPECT_EQ(GetBoard().Cells().size(), 63u);
    EXPECT_NE(GetBoard().At(2, 3)->GetItem(), nullptr);
    EXPECT_NE(GetBoard().At(6, 8)->Object(), nullptr);
    ASSERT_NE(scene->Input(), nullptr);
    EXPECT_EQ(InputController::Instance(), scene->Input());
    EXPECT_TRUE(InputController::AllowInput);
    EXPECT_TRUE(scene->IsBoardActive());

    const auto enters = Tracked(GameScene::BOARD_ENTER_EVENT);
    ASSERT_EQ(enters.size(), 1u);
    const auto& p = enters[0].properties;
    EXPECT_EQ(p["board_session_number"], 1);
    EXPECT_EQ(p["enter_trigger"], "game_start");
    const std::string id = p["board_session_id"].get<std::string>();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, Main::Scene()->SessionId());
    // Each entry joins the two numbers given to MakeItem, so MakeItem(101, 2) becomes "101_2". The
    // first item has both the smaller x and the smaller y, so this order holds whether the cells
    // are walked by row or by column.
    EXPECT_EQ(p["board_items"], (sdk::Properties{"101_2", "101_1"}));
    EXPECT_EQ(Prefs::Get<PlayPrefs>()->SessionCount(), 1);
    EXPECT_EQ(Logins(), 1);
    EXPECT_TRUE(h->Logs().Contains("[GameScene] StartGame"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h->Logs().Errors().empty()) << h->Logs().Errors().front().text;
}

TEST_F(GameSceneTest, APauseClosesTheSessionAndTheResumeOpensTheNextOne) {
    Enter();
    const std::string firstId = Main::Scene()->SessionId();
    // Both actions are logged after Enter has opened the session, so they fall into its totals: 2
    // merges and 5 energy in the leave event, with gold and orders left at 0.
    Prefs::Get<ActionLogPrefs>()->Action(GameActionType::MERGE, "", 2);
    Prefs::Get<ActionLogPrefs>()->Action(GameActionType::USE_ENERGY, "", 5);
    scene->SetHighestMergeIndex(3);
    // The lower value must not replace the higher one: after 3 and then 1 the leave event still
    // reports 3.
    scene->SetHighestMergeIndex(1);
    h->Advance(2);

    Pause(true);
    // This is a copy of the events so far, which is why it is fetched again after the second
    // pause. The reference p points into this copy and must not be read once leaves has been
    // assigned anew.
    auto leaves = Tracked(GameScene::BOARD_LEAVE_EVENT);
    ASSERT_EQ(leaves.size(), 1u);
    const auto& p = leaves[0].properties;
    EXPECT_EQ(p["board_session_id"], firstId);
    EXPECT_EQ(p["merge_count"], 2);
    EXPECT_EQ(p["energy_spent"], 5);
    EXPECT_EQ(p["gold_earned"], 0);
    EXPECT_EQ(p["order_complete"], 0);
    EXPECT_EQ(p["highest_merge_tier"], 3);
    EXPECT_GE(p["board_duration_sec"].get<double>(), 0.0);
    EXPECT_FALSE(scene->IsBoardActive());

    // A second pause while closed sends nothing more.
    Pause(false);
    auto enters = Tracked(GameScene::BOARD_ENTER_EVENT);
    // The first of the two events comes from the board build and the second from the resume, so
    // the new session is at index 1.
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_NE(enters[1].properties["board_session_id"], firstId);
    EXPECT_EQ(enters[1].properties["board_session_number"], 2);
    EXPECT_EQ(Logins(), 1) << "a resume is no board build";

    // The next session's merges are its own; the highest tier spans the scene object.
    Pause(true);
    leaves = Tracked(GameScene::BOARD_LEAVE_EVENT);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[1].properties["merge_count"], 0);
    EXPECT_EQ(leaves[1].properties["highest_merge_tier"], 3);
}

TEST_F(GameSceneTest, NoSessionEventWhilstAnAdIsOnScreen) {
    Enter();
    Main::UI()->SetAdShowing(true);
    // With the ad flag set, the pause does not close the session and the resume does not open
    // another: the single enter event is the one from the build, and the board stays active
    // throughout.
    Pause(true);
    Pause(false);
    EXPECT_TRUE(Tracked(GameScene::BOARD_LEAVE_EVENT).empty());
    EXPECT_EQ(Tracked(GameScene::BOARD_ENTER_EVENT).size(), 1u);
    EXPECT_TRUE(scene->IsBoardActive());
    Main::UI()->SetAdShowing(false);
}

TEST_F(GameSceneTest, LeavingTheSceneClosesAnOpenSessionOnceAndDisposesTheTutorial) {
    int checks = 0, disposals = 0;
    // The factory has to be set before Enter, because the first CheckTutorial call comes during
    // the build.
    GameScene::makeTutorial = [&](GameScene&) {
        return std::make_unique<CountingTutorial>(checks, disposals);
    };
    Enter();
    EXPECT_EQ(checks, 1);
    Rebuild();
    EXPECT_EQ(checks, 2) << "the same tutorial is checked at every build";

    // The pause closes the session first, so the deactivation below finds none open and must not
    // send a second leave event.
    Pause(true);
    ASSERT_EQ(Tracked(GameScene::BOARD_LEAVE_EVENT).size(), 1u);
    // Deactivating the object does the whole clean-up within the call: no step follows before the
    // tutorial, the input controller and the resource flag are checked.
    scene->GetGameObject()->SetActive(false);
    EXPECT_EQ(Tracked(GameScene::BOARD_LEAVE_EVENT).size(), 1u) << "no session was open any more";
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(InputController::Instance(), nullptr);
    EXPECT_FALSE(scene->IsResourcesLoaded());
}

TEST_F(GameSceneTest, TheLoginCountsOncePerUtcDay) {
    Enter();
    EXPECT_EQ(Logins(), 1);
    Rebuild();
    EXPECT_EQ(Logins(), 1) << "the same UTC day";
    // Exactly 86400 seconds crosses one UTC midnight whatever the hour the test starts at, so the
    // next build counts one more login, and the build after it, on that same day, counts none.
    h->AdvanceUtc(24 * 3600);
    Rebuild();
    EXPECT_EQ(Logins(), 2) << "the first build after midnight";
    Rebuild();
    EXPECT_EQ(Logins(), 2);
}

TEST_F(GameSceneTest, SettingTheTutorialStateTwiceRaisesTheEventOnce) {
    int raised = 0;
    // The listener captures a local by reference, so it must be removed under the same key before
    // the test returns. The checks in between are EXPECTs, which do not leave early and skip the
    // removal.
    BoardSceneState::OnGameTutorial.Add(this, [&] { ++raised; });
    GameScene::SetGameState(GameState::InTutorial);
    GameScene::SetGameState(GameState::InTutorial);
    EXPECT_EQ(raised, 1);
    // Leaving the state re-arms the event: it is raised on a change into InTutorial, not on each
    // call, so the count goes 1, 1 and then 2.
    GameScene::SetGameState(GameState::Playing);
    GameScene::SetGameState(GameState::InTutorial);
    EXPECT_EQ(raised, 2);
    BoardSceneState::OnGameTutorial.Remove(this);
}

TEST_F(GameSceneTest, CellsOpenAtTheBuildAndAgainWhenTheLevelRises) {
    Put(5, 7, MakeItem(101, 2, ItemType::A));
    // The last argument is the level the cell needs. Level 2 is not reached at the build and keeps
    // this cell shut, while the level 0 cell below opens during it.
    Lock(5, 7, 2);
    Put(1, 6, MakeItem(101, 1, ItemType::A));
    Lock(1, 6, 0);
    Enter();
    EXPECT_FALSE(GetBoard().At(1, 6)->IsLocked()) << "level 0 reached at the build";
    EXPECT_NE(GetBoard().At(1, 6)->GetItem(), nullptr);
    ASSERT_TRUE(GetBoard().At(5, 7)->IsLocked());
    EXPECT_TRUE(GetBoard().At(5, 7)->Object()->LevelLock()->ActiveSelf());

    // Setting the level opens the cell within the call, without a step. The item that lay in the
    // locked cell must be kept and have its view afterwards.
    Prefs::Get<PlayPrefs>()->Level().SetValue(2);
    EXPECT_FALSE(GetBoard().At(5, 7)->IsLocked());
    EXPECT_FALSE(GetBoard().At(5, 7)->Object()->LevelLock()->ActiveSelf());
    ASSERT_NE(GetBoard().At(5, 7)->GetItem(), nullptr);
    EXPECT_NE(GetBoard().At(5, 7)->GetItem()->GetItemObject(), nullptr);
}

TEST_F(GameSceneTest, TheBoardTakesNoTouchesWhileAPopupIsOpenAtTheBuild) {
    // The popup has to be open before the build, since the case is a build that finishes under a
    // popup and must not switch the touches on.
    UI_MessagePopup* popup = Main::UI()->OpenPopup<UI_MessagePopup>();
    ASSERT_NE(popup, nullptr);
    Enter();
    EXPECT_FALSE(InputController::AllowInput);
    Main::UI()->ClosePopup(popup);
    h->Step();
    EXPECT_TRUE(InputController::AllowInput);
}

TEST_F(GameSceneTest, TheScreenIsOpenedOncePerBuildAndPlacedOnlyWhenThereIsOne) {
    int opened = 0, placed = 0;
    GameScene::screen.open = [&](GameScene& s) -> UI_Scene* {
        // This also requires the screen to be opened in a later step than AddComponent, because
        // scene is assigned only when that call returns.
        EXPECT_EQ(&s, scene);
        ++opened;
        // Returning null stands for a build without a screen: the build still finishes, SceneUI
        // stays null and setPosition is not called. The second build asks again, which makes two
        // openings.
        return nullptr;
    };
    GameScene::screen.setPosition = [&](UI_Scene&) { ++placed; };
    Enter();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(scene->SceneUI(), nullptr);
    Rebuild();
    EXPECT_EQ(opened, 2);
}

TEST_F(GameSceneTest, AFailedBuildAsksToRetryAndTheRetryBuildsTheBoard) {
    int opened = 0;
    GameScene::screen.open = [&](GameScene&) -> UI_Scene* {
        // Only the first call throws. The retry gets null, which counts as a build without a
        // screen and not as a failure.
        if (++opened == 1) throw std::runtime_error("the screen's prefab is broken");
        return nullptr;
    };
    // Enter is not used here, because it expects the board to be built and would record the
    // intended failure as an error.
    Prefs::Get<BoardPrefs>()->SetCells(cells);
    scene = eng::GameObject::Create(GameScene::SCENE_NAME)->AddComponent<GameScene>();
    ASSERT_TRUE(h->StepUntil([this] { return scene->HasBuildFailed(); }, 120));
    EXPECT_FALSE(scene->IsBoardBuilt());
    EXPECT_FALSE(InputController::AllowInput);
    UI_MessagePopup* popup = Main::UI()->GetPopup<UI_MessagePopup>();
    ASSERT_NE(popup, nullptr) << "the failure is told, not left behind an endless loading screen";
    EXPECT_TRUE(popup->HasRequest());

    // Closing the message answers it with its only answer: the retry.
    popup->Close();
    ASSERT_TRUE(h->StepUntil([this] { return scene->IsBoardBuilt(); }, 120));
    EXPECT_FALSE(scene->HasBuildFailed());
    EXPECT_EQ(opened, 2);
}

} // namespace
