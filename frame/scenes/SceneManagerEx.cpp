/*
 * Replaces play scenes by additive loading while the boot scene stays loaded. SwitchSceneAsync
 * drives the full path behind the overlay, and Load a shorter one without it; both clear the
 * managers first, then go through LoadSceneAsync and UnloadOtherPlayScenesAsync. The new scene is
 * active before the old ones are unloaded. The references to the current scene and its screen are
 * weak, so they do not keep an unloaded scene's objects alive.
 */
#include "frame/scenes/SceneManagerEx.h"

#include <memory>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneBase.h"
#include "ui/UI_Scene.h"

namespace {
/// At this load progress the engine holds a load until activation is allowed.
constexpr float ACTIVATION_PROGRESS = 0.9f;
/// Game seconds between the transition coming up and the managers being cleared.
constexpr double TRANSITION_LEAD = 0.2;
} // namespace

SceneBase* SceneManagerEx::Current() const {
    return _current.Get();
}

UI_Scene* SceneManagerEx::SceneUI() const {
    return _sceneUI.Get();
}

void SceneManagerEx::SetCurrent(SceneBase* scene) {
    _current = scene;
}

void SceneManagerEx::SetSceneUI(UI_Scene* screen) {
    _sceneUI = screen;
}

void SceneManagerEx::SwitchAsync(const std::string& sceneName, std::function<void()> onComplete) {
    Main::StartRoutine(SwitchSceneAsync(sceneName, {}, std::move(onComplete)));
}

// The name and callbacks are taken by value because the coroutine runs on after the caller's
// arguments are gone.
eng::Task<> SceneManagerEx::SwitchSceneAsync(std::string sceneName, Progress onProgress,
                                             std::function<void()> onComplete) {
    if (MainInitializer* loader = Main::Loader()) loader->Show(LoadingType::Transition, false);
    co_await eng::Delay(TRANSITION_LEAD);
    // Reset before the load, so a true value seen further down can only have been set after this
    // switch began.
    _isReadyGameScene = false;
    Main::Clear();

    eng::Scene* loaded = co_await LoadSceneAsync(sceneName, std::move(onProgress));
    if (loaded) eng::SceneManager::SetActiveScene(loaded);
    co_await UnloadOtherPlayScenesAsync(loaded);

    if (MainInitializer* loader = Main::Loader()) loader->Hide(false);
    if (!onComplete) co_return;
    // The overlay's hide has already been requested here; a switch without a callback ends above
    // and does not wait for readiness.
    if (sceneName == MainInitializer::GAME_SCENE)
        co_await eng::WaitUntil([this] { return _isReadyGameScene; });
    onComplete();
}

eng::Task<> SceneManagerEx::UnloadOtherPlayScenesAsync(eng::Scene* kept) {
    // Every other play scene goes, one after the other; the old instance goes too when the same scene was
    // loaded again.
    std::vector<int> others;
    // Handles are collected first because unloading changes the count and the indices this loop
    // walks over.
    for (int i = 0; i < eng::SceneManager::SceneCount(); ++i) {
        eng::Scene* scene = eng::SceneManager::GetSceneAt(i);
        if (scene && scene != kept && scene->Name() != MainInitializer::BOOT_SCENE)
            others.push_back(scene->Handle());
    }
    for (int handle : others) {
        // Looked up again: an earlier unload's hooks may have changed the loaded scenes.
        eng::Scene* scene = nullptr;
        for (int i = 0; i < eng::SceneManager::SceneCount() && !scene; ++i)
            if (eng::SceneManager::GetSceneAt(i)->Handle() == handle)
                scene = eng::SceneManager::GetSceneAt(i);
        std::shared_ptr<eng::AsyncOperation> unload =
            scene ? eng::SceneManager::UnloadSceneAsync(scene) : nullptr;
        // Each unload finishes before the next begins; a handle no longer found gives no operation
        // and is skipped.
        while (unload && !unload->IsDone())
            co_await eng::NextFrame();
    }
}

void SceneManagerEx::Load(const std::string& sceneName) {
    if (sceneName == MainInitializer::BOOT_SCENE) {
        eng::Log::WarningF("[Scene] the boot scene '{}' is loaded once and stays", sceneName);
        return;
    }
    Main::Clear();
    // The lambda captures nothing: its coroutine outlives the lambda object, which dies when Load
    // returns, and captures would die with it. Parameters are copied into the coroutine's own
    // frame.
    auto replace = [](SceneManagerEx* self, std::string name) -> eng::Task<> {
        eng::Scene* loaded = co_await self->LoadSceneAsync(std::move(name));
        if (loaded) co_await self->UnloadOtherPlayScenesAsync(loaded);
    };
    Main::StartRoutine(replace(this, sceneName));
}

void SceneManagerEx::Reload() {
    eng::Scene* active = eng::SceneManager::GetActiveScene();
    // When the boot scene is the active one, Load only logs a warning and nothing is cleared.
    if (active) Load(active->Name());
}

eng::Task<eng::Scene*> SceneManagerEx::LoadSceneAsync(std::string sceneName, Progress onProgress) {
    std::shared_ptr<eng::AsyncOperation> op =
        eng::SceneManager::LoadSceneAsync(sceneName, eng::LoadSceneMode::Additive);
    if (!op) {
        eng::Log::ErrorF("[Scene] the scene '{}' could not be loaded", sceneName);
        co_return nullptr;
    }
    // Holding activation leaves time to register the handler below before the scene can report
    // itself loaded.
    op->SetAllowSceneActivation(false);
    while (op->Progress() < ACTIVATION_PROGRESS) {
        // Scaled so the held phase fills the whole range: an engine progress of 0.45 is reported
        // as 0.5.
        if (onProgress) onProgress(op->Progress() / ACTIVATION_PROGRESS);
        co_await eng::NextFrame();
    }
    if (onProgress) onProgress(1);
    // The loaded scene becomes active as soon as the engine reports it, before its objects start.
    const void* handlerId = op.get();
    // Held weakly, so a handler that stays registered does not keep the operation alive.
    std::weak_ptr<eng::AsyncOperation> weakOp = op;
    eng::SceneManager::SceneLoaded().Add(handlerId, [weakOp](eng::Scene* scene, eng::LoadSceneMode) {
        auto loading = weakOp.lock();
        // The event also fires for other loads; just the scene of this operation is activated, and
        // the handler then removes itself.
        if (!loading || scene != loading->GetScene()) return;
        eng::SceneManager::SetActiveScene(scene);
        eng::SceneManager::SceneLoaded().Remove(loading.get());
    });
    op->SetAllowSceneActivation(true);
    while (!op->IsDone())
        co_await eng::NextFrame();
    // Covers the case where the handler never matched and so did not remove itself.
    eng::SceneManager::SceneLoaded().Remove(handlerId);
    co_return op->GetScene();
}
