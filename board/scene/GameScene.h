#pragma once
/// The root component of the board scene "GameScene": loads the board's assets, builds the board from the
/// save records behind the transition overlay, sets up the board screen and the input, holds the board's
/// play state, counts the daily login and measures board sessions for analytics.
#include <functional>
#include <memory>
#include <string>

#include "board/scene/GameState.h"
#include "data/Prefs/InfoSnapShot.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Object.h"
#include "frame/scenes/SceneBase.h"
#include "frame/utilities/DateLifeCycle.h"
#include "ui/UI_Scene.h"

namespace eng {
class Camera;
}
class InputController;
class Main;

/// The board tutorial as the scene drives it: checked at the end of every board build, disposed when the
/// scene is left.
class IGameSceneTutorial {
public:
    virtual ~IGameSceneTutorial() = default;
    virtual void CheckTutorial() = 0;
    virtual void Dispose() = 0;
};

/// Main thread only. Every load of the board scene makes a new GameScene, so the board is rebuilt from the
/// save records each time.
class GameScene : public SceneBase {
public:
    static constexpr const char* SCENE_NAME = "GameScene";
    static constexpr const char* TYPE_NAME = "GameScene";
    static constexpr const char* DEFAULT_ENTER_TRIGGER = "game_start";
    static constexpr const char* DAILY_CHECK_IN = "daily_check_in";
    static constexpr const char* BOARD_ENTER_EVENT = "te_board_enter";
    static constexpr const char* BOARD_LEAVE_EVENT = "te_board_leave";
    /// Game seconds the build waits for the resource manager before it gives up.
    static constexpr float RESOURCE_WAIT_SECONDS = 3.0f;
    /// The template of the backdrop and the board panel behind the cells.
    static constexpr const char* BACKGROUND = "BoardBackground";
    static constexpr const char* BACKDROP = "Backdrop";

    /// The board camera's placement per unit of the camera fitter: the fitter sizes a board of about two
    /// world units a cell, the board's cells are one unit apart.
    static constexpr float WORLD_PER_FITTER_UNIT = 0.47f;

    /// What the scene asks of its screen until the HUD provides it: find the screen in the scene or open one
    /// and set it up for this scene (null: no screen), then place its parts for the current camera.
    struct ScreenHooks {
        std::function<UI_Scene*(GameScene&)> open;
        std::function<void(UI_Scene&)> setPosition;
    };
    static inline ScreenHooks screen;
    /// Makes the board tutorial on the first board build; unset: the scene runs without one.
    static inline std::function<std::unique_ptr<IGameSceneTutorial>(GameScene&)> makeTutorial;

    GameScene();
    ~GameScene() override;

    /// The play state of the board scene; setting InTutorial raises BoardSceneState::OnGameTutorial once.
    static GameState GetGameState() { return BoardSceneState::Get(); }
    static void SetGameState(GameState state) { BoardSceneState::Set(state); }
    /// The board scene that is the scene manager's current scene, or null.
    static GameScene* Current();

    /// Runs the base; on the first initialisation starts the scene start without waiting for it.
    bool Initialize() override;

    /// The board build: ResetGame, then InitGame.
    eng::Task<> StartGame();
    /// Every manager drops its state, the input stops and the board camera is fitted.
    void ResetGame();
    /// Builds the board, the screen, the orders and the input, opens the cells the level allows and starts
    /// a board session. Fails with a time-out when the resource manager is not ready in time.
    eng::Task<> InitGame();

    void BoardEnterEvent();
    void BoardExitEvent();
    InfoSnapShot GetInfoSnapshot() const;
    /// Counts LOGIN on the first board build and on the first one of every later UTC day.
    void DailyCheckIn();
    /// Opens the cells whose level the player has reached (also whenever the level changes).
    void UnlockCells();

    UI_Scene* SceneUI() const { return _sceneUI.Get(); }
    InputController* Input() const { return _inputController.get(); }
    /// Keeps the larger of the stored and the given merged level.
    void SetHighestMergeIndex(int value);
    int HighestMergeIndex() const { return _highestMergeIndex; }
    bool IsResourcesLoaded() const { return _isResourcesLoaded; }
    bool IsBoardActive() const { return _isBoardActive; }
    /// The last board build finished.
    bool IsBoardBuilt() const { return _isBoardBuilt; }
    /// The last board build failed; the overlay stays up.
    bool HasBuildFailed() const { return _hasBuildFailed; }
    /// Builds the board again after a failure (the failure message's retry); nothing while it stands.
    void RetryBuild();

    std::string EnterTrigger = DEFAULT_ENTER_TRIGGER;
    /// How the player left the board (the scene button's object name, or a tutorial's word).
    std::string LeaveTrigger;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    eng::Task<> InitializeGameAsync();
    /// After a failed build: a message with a retry over the stopped board; without a message popup the
    /// overlay stays up.
    void ShowBuildFailure();
    eng::Task<> LoadGameResourceAsync();
    void UnloadGameResources();
    void LoginAction();
    void ShowBackground();
    void FitBoardCamera();
    void OnLevelChanged(uint32_t level);
    void StopInput();

    /// Weak: the screen can be destroyed with its scene before the board asks for it again.
    eng::WeakRef<UI_Scene> _sceneUI;
    std::unique_ptr<InputController> _inputController;
    bool _isResourcesLoaded = false;
    std::unique_ptr<IGameSceneTutorial> _gameSceneTutorial;
    std::unique_ptr<DateLifeCycle> _loginDlc;
    InfoSnapShot _enterInfo;
    int _highestMergeIndex = 0;
    bool _isBoardActive = false;
    bool _isBoardBuilt = false;
    bool _hasBuildFailed = false;
    bool _listensToLevel = false;
    /// Main as the scene found it; the teardown hooks ask no getter once it is gone.
    eng::WeakRef<Main> _main;
    eng::CancellationSource _life;
};
