#pragma once
/// Switches between the boot, board and decoration scenes behind the loading overlay: the transition comes
/// up, every manager drops its scene state, the new scene loads additively and becomes active, the old play
/// scene is unloaded and the overlay goes.
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "frame/managers/CoreManager.h"

namespace eng {
class Scene;
}
class SceneBase;
class UI_Scene;

/// Main thread only. The boot scene "MainInitializer" is never unloaded.
class SceneManagerEx : public CoreManager {
public:
    using Progress = std::function<void(float)>;

    bool Initialize() override { return CoreManager::Initialize(); }
    void Clear() override { CoreManager::Clear(); }

    /// The root component of the current play scene, set by its SceneBase::Initialize.
    SceneBase* Current() const;
    void SetCurrent(SceneBase* scene);
    /// The current play scene's screen, set by that screen when it is built.
    UI_Scene* SceneUI() const;
    void SetSceneUI(UI_Scene* screen);
    /// The board scene has finished starting; false from the start of every switch.
    bool IsReadyGameScene() const { return _isReadyGameScene; }
    void SetIsReadyGameScene(bool ready) { _isReadyGameScene = ready; }
    /// The id of the current board session (the board scene's analytics).
    const std::string& SessionId() const { return _sessionId; }
    void SetSessionId(std::string id) { _sessionId = std::move(id); }

    /// Starts the switch on Main's routines, so it outlives the scene that asked for it; returns at once.
    void SwitchAsync(const std::string& sceneName, std::function<void()> onComplete = {});
    /// The switch: transition, clear, load, activate, unload the other play scenes, hide. onComplete runs
    /// after the hide request, for "GameScene" only once the board scene reports ready.
    eng::Task<> SwitchSceneAsync(std::string sceneName, Progress onProgress,
                                 std::function<void()> onComplete);
    /// Loads the scene additively with activation held until 0.9, reports progress / 0.9 each frame and
    /// exactly 1 at 0.9, and makes the loaded scene the active one. Yields the loaded scene (null when the
    /// load failed).
    eng::Task<eng::Scene*> LoadSceneAsync(std::string sceneName, Progress onProgress = {});
    /// Clears every manager, then loads the scene in place of the loaded play scenes, without the overlay;
    /// the boot scene stays (asking for it again is logged and does nothing).
    void Load(const std::string& sceneName);
    /// Load of the active scene.
    void Reload();

private:
    eng::Task<> UnloadOtherPlayScenesAsync(eng::Scene* kept);

    eng::WeakRef<SceneBase> _current;
    eng::WeakRef<UI_Scene> _sceneUI;
    bool _isReadyGameScene = false;
    std::string _sessionId;
};
