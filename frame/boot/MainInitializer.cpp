/*
 * Drives the boot from a coroutine: Start launches it, and it registers this component as Main's
 * loader, waits for the static completed flag and then loads the game scene. Start-up steps reach
 * that flag through the static step counter, so they need no pointer to this component. The
 * overlay is looked up once in Awake and held weakly.
 */
#include "frame/boot/MainInitializer.h"

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/scenes/UI_Loader.h"

void MainInitializer::SetLoadingStep(int step) {
    _loadingStep = step;
    eng::Log::InfoF("Loading Step : {}", step);
    // The flag is set here but not cleared: going from step 6 back to 2 leaves the workflow
    // completed.
    if (step >= LOADING_STEP_MAX) _completedWorkflow = true;
}

void MainInitializer::ResetForTests() {
    _completedWorkflow = false;
    _loadingStep = 0;
}

void MainInitializer::Awake() {
    _loader = eng::GameObject::FindObjectOfType<UI_Loader>(true);
}

void MainInitializer::Start() {
    eng::Task<> routine = BootRoutine();
    // Tied to the life token before it is let go, so OnDestroy can end a routine still waiting.
    routine.StopOn(_life.Token());
    routine.Forget("MainInitializer boot");
}

void MainInitializer::OnDestroy() {
    _life.Cancel();
    // A loader that has since taken this one's place stays registered.
    if (Main::Loader() == this) Main::SetLoader(nullptr);
}

eng::Task<> MainInitializer::BootRoutine() {
    Main::Instance();
    Main::SetLoader(this);
    Show(LoadingType::Splash, false);
    co_await eng::WaitUntil([] { return CompletedWorkflow(); });
    // The splash stays: the board scene hides it once it has started.
    if (SceneManagerEx* scenes = Main::Scene()) co_await scenes->LoadSceneAsync(GAME_SCENE);
}

void MainInitializer::Show(LoadingType type, bool autoHide, std::function<void()> onCompleted) {
    // Without an overlay the callback is dropped uncalled.
    if (UI_Loader* loader = _loader.Get()) loader->Show(type, autoHide, std::move(onCompleted));
}

void MainInitializer::Hide(bool immediately, std::function<void()> onCompleted) {
    if (UI_Loader* loader = _loader.Get()) loader->Hide(immediately, std::move(onCompleted));
}

MainInitializer* MainInitializer::SetSkipButton(std::function<void()> onSkip) {
    if (UI_Loader* loader = _loader.Get()) loader->SetSkipButton(std::move(onSkip));
    return this;
}

void MainInitializer::ShowSkipButton(bool show) {
    if (UI_Loader* loader = _loader.Get()) loader->ShowSkipButton(show);
}

MainInitializer* MainInitializer::SetMetaPicture(int chapter) {
    if (UI_Loader* loader = _loader.Get()) loader->SetMetaPicture(chapter);
    return this;
}

LoadingType MainInitializer::CurrentLoadingType() const {
    UI_Loader* loader = _loader.Get();
    return loader ? loader->CurrentLoadingType() : LoadingType::None;
}

UI_Loader* MainInitializer::Loader() const {
    return _loader.Get();
}
