#pragma once
/// The boot driver of the boot scene: shows the splash while the start-up workflow runs its steps, counts the
/// steps' units of work, and loads the board scene once all of them have reported in. It is also the gateway
/// to the loading overlay for every later scene (Main::Loader).
#include <functional>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/scenes/LoadingType.h"

class UI_Loader;

/// Main thread only.
class MainInitializer : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "MainInitializer";
    static constexpr const char* BOOT_SCENE = "MainInitializer";
    static constexpr const char* GAME_SCENE = "GameScene";
    /// Units of work of the start-up workflow: four SDKs, the core resources, the localization tables.
    static constexpr int LOADING_STEP_MAX = 6;

    /// Every unit of work has been counted.
    static bool CompletedWorkflow() { return _completedWorkflow; }
    static void SetCompletedWorkflow(bool completed) { _completedWorkflow = completed; }
    static int LoadingStep() { return _loadingStep; }
    /// Stores and logs the step; from LOADING_STEP_MAX on the workflow counts as completed.
    static void SetLoadingStep(int step);
    /// One more unit of work done.
    static void AdvanceLoadingStep() { SetLoadingStep(LoadingStep() + 1); }

    // The overlay, forwarded to the boot scene's UI_Loader (nothing happens without one).
    void Show(LoadingType type, bool autoHide, std::function<void()> onCompleted = {});
    void Hide(bool immediately, std::function<void()> onCompleted = {});
    MainInitializer* SetSkipButton(std::function<void()> onSkip);
    void ShowSkipButton(bool show);
    MainInitializer* SetMetaPicture(int chapter);
    LoadingType CurrentLoadingType() const;
    UI_Loader* Loader() const;

    /// Back to no step counted (tests).
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    eng::Task<> BootRoutine();

    static inline bool _completedWorkflow = false;
    static inline int _loadingStep = 0;

    eng::WeakRef<UI_Loader> _loader;
    eng::CancellationSource _life;
};
