#pragma once
/// The root component of the decoration scene "MetaScene": loads the decoration assets, builds the current
/// chapter behind the transition overlay, sets up the screen and the camera, holds the scene's play state
/// and swaps the chapter behind the chapter picture once a purchase has finished one.
#include <functional>
#include <memory>

#include "board/scene/GameState.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "frame/scenes/SceneBase.h"

namespace eng {
class GameObject;
}
class Main;
class MetaInputController;
class MetaScene_PopupSequencer;
class UI_MetaScene;

/// The decoration tutorial as the scene drives it: checked at the end of every scene start, disposed when
/// the scene goes.
class IMetaSceneTutorial {
public:
    virtual ~IMetaSceneTutorial() = default;
    virtual void CheckTutorial() = 0;
    virtual void Dispose() = 0;
};

/// Main thread only. Every load of the decoration scene makes a new MetaScene, which rebuilds the chapter
/// from the save records.
class MetaScene : public SceneBase {
public:
    static constexpr const char* SCENE_NAME = "MetaScene";
    static constexpr const char* TYPE_NAME = "MetaScene";
    static constexpr const char* META_CAMERA = "MetaCamera";
    /// Game seconds the camera waits at the first spot before play starts, and the chapter picture stays.
    static constexpr double START_SETTLE = 0.15;
    static constexpr double CHAPTER_PICTURE_TIME = 1.8;

    /// Makes the decoration tutorial at each scene start; unset: the scene runs without one.
    static inline std::function<std::unique_ptr<IMetaSceneTutorial>(MetaScene&)> makeTutorial;

    MetaScene();
    ~MetaScene() override;

    /// The decoration scene's play state (its own, apart from the board's). A change to InTutorial or
    /// Cutscene raises OnContentsTutorial or OnCutScene of the current decoration scene.
    static GameState GetGameState() { return _gameState; }
    static void SetGameState(GameState state);
    /// Developer switch: a purchase skips its whole animation.
    static inline bool IsBuildEffectOff = false;
    /// The decoration scene that is the scene manager's current scene, or null.
    static MetaScene* Current();

    /// Runs the base; on the first initialisation starts the scene start without waiting for it.
    bool Initialize() override;
    /// On every finished purchase sequence: starts the chapter change when the saved chapter moved on.
    void HandleChapterTransition();

    UI_MetaScene* SceneUI() const;
    MetaInputController* MetaController() const { return _metaController.get(); }
    eng::GameObject* MetaCamera() const;
    MetaScene_PopupSequencer* PopupSequencer() const { return _popupSequencer.get(); }
    uint32_t CurrentChapter() const { return _currentChapter; }
    bool IsResourceLoaded() const { return _isResourceLoaded; }
    /// The scene start finished: the chapter is built and play has begun.
    bool IsReady() const { return _isReady; }
    bool IsChangingChapter() const { return _isChangingChapter; }

    eng::Event<> OnContentsTutorial;
    eng::Event<> OnCutScene;

    /// Back to None with the developer switch off (tests).
    static void ResetForTests() {
        _gameState = GameState::None;
        IsBuildEffectOff = false;
    }

protected:
    void LateUpdate() override;
    bool WantsUpdate() const override { return true; }
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Task<> InitializeMetaAsync();
    eng::Task<> LoadGameResourceAsync();
    eng::Task<> LoadMeta();
    void ResetMeta();
    eng::Task<> InitMeta();
    eng::Task<> LoadNextChapterAsync();
    eng::Task<> UnloadGameResourceAsync();
    /// The chapter of the save record built as model and view; its number kept.
    void BuildChapter();
    /// Screen and camera input back after a chapter change, also a failed one.
    void EndChapterChange();
    void DestroyController();

    static inline GameState _gameState = GameState::None;

    eng::WeakRef<UI_MetaScene> _sceneUI;
    std::unique_ptr<MetaInputController> _metaController;
    eng::WeakRef<eng::GameObject> _metaCamera;
    std::unique_ptr<MetaScene_PopupSequencer> _popupSequencer;
    std::unique_ptr<IMetaSceneTutorial> _tutorial;
    bool _isResourceLoaded = false;
    bool _isReady = false;
    bool _isChangingChapter = false;
    bool _listensToPurchases = false;
    uint32_t _currentChapter = 0;
    /// Main as the scene found it; the teardown asks no getter once it is gone.
    eng::WeakRef<Main> _main;
    eng::CancellationSource _life;
};
