/*
 * Drives the overlay as a small state machine: Show activates a panel, restarts the minimum time
 * and fades in; Hide only sets a flag. Update counts the time down and calls StartHide when the
 * flag is set and the time has run out. CompleteHide follows the fade-out, switches the panels off
 * and runs the callbacks that Show and Hide collected in one shared list.
 */
#include "frame/scenes/UI_Loader.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "frame/assets/ResourceManager.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_Image.h"
#include "ui/UI_SkipButton.h"

bool UI_Loader::Initialize() {
    // The base lets just the first call through, so Show can call this each time at little cost.
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _canvasGroup = go->GetOrAddComponent<eng::CanvasGroup>();
    _canvasGroup->SetAlpha(0);
    _canvasGroup->SetBlocksRaycasts(false);
    _splash = Extensions::FindChild(go, SPLASH);
    _transition = Extensions::FindChild(go, TRANSITION);
    _iapProcess = Extensions::FindChild(go, IAP_PROCESS);
    _chapterComplete = Extensions::FindChild(go, CHAPTER_COMPLETE);
    _loadingBar = Extensions::FindChild<eng::Slider>(go, LOADING_BAR);
    _picture = Extensions::FindChild<UI_Image>(go, PICTURE);
    _skipButton = Extensions::FindChild<UI_SkipButton>(go, SKIP_BUTTON);
    if (!_splash || !_transition || !_iapProcess || !_chapterComplete || !_loadingBar)
        eng::Log::Warning("[UI_Loader] the overlay template lacks one of its panels or the loading bar");
    if (_transition) _transition->SetActive(false);
    return true;
}

eng::GameObject* UI_Loader::PanelFor(LoadingType type) const {
    switch (type) {
    case LoadingType::Splash:
        return _splash;
    case LoadingType::IAPProcess:
        return _iapProcess;
    case LoadingType::ChapterComplete:
        return _chapterComplete;
    default:
        return _transition;
    }
}

void UI_Loader::Show(LoadingType type, bool autoHide, std::function<void()> onCompleted) {
    // A show may come before the overlay was otherwise set up; the panels must be found before
    // PanelFor reads them.
    Initialize();
    _currentLoadingType = type;
    eng::GameObject* panel = PanelFor(type);
    _isShowing = true;
    // Each show overwrites the flag, so an earlier hide request is dropped and just its callback
    // remains in the list.
    _hideFlag = autoHide;
    // A transition shown at 0 s and asked to hide at 0.3 s starts fading at about 1 s. The
    // splash's value is so long that in practice it waits for an immediate hide.
    _showTime = type == LoadingType::Splash ? SPLASH_TIME : TRANSITION_TIME;
    // Panels an earlier show activated stay on until a hide completes.
    if (panel) panel->SetActive(true);
    if (onCompleted) _onCompletedLoading.push_back(std::move(onCompleted));
    if (!_canvasGroup) return;
    _canvasGroup->SetBlocksRaycasts(true);
    // A fade-out may still be running; it must end first, or two tweens would drive the same
    // alpha.
    _sequence.Kill(false);
    _sequence = eng::Tweens::Fade(*_canvasGroup, 1, FADE_DURATION).SetLink(GetGameObject());
}

void UI_Loader::Hide(bool immediately, std::function<void()> onCompleted) {
    // The fade-out itself still runs: a zero time only lets the next Update start it without
    // waiting.
    if (immediately) _showTime = 0;
    _hideFlag = true;
    if (onCompleted) _onCompletedLoading.push_back(std::move(onCompleted));
}

UI_Loader* UI_Loader::SetSkipButton(std::function<void()> onSkip) {
    UI_SkipButton* button = _skipButton.Get();
    if (!button) return this;
    // Without onSkip an event set earlier stays in place, and the button is still armed below.
    if (onSkip) button->SetEvent(this, std::move(onSkip));
    button->Set();
    return this;
}

void UI_Loader::ShowSkipButton(bool show) {
    if (UI_SkipButton* button = _skipButton.Get()) button->GetGameObject()->SetActive(show);
}

UI_Loader* UI_Loader::SetMetaPicture(int chapter) {
    ResourceManager* resources = Main::Resource();
    // Chapter 3 gives "CH03_BG" and chapter 12 gives "CH12_BG"; the number is padded to two
    // digits.
    if (_picture && resources) _picture->SetSprite(resources->GetSprite(fmt::format("CH{:02}_BG", chapter)));
    return this;
}

void UI_Loader::Update() {
    if (!_isShowing) return;
    // Counting stops at the first negative value: with 0.01 left, a frame of 0.016 gives -0.006,
    // and it stays there.
    if (_showTime >= 0) _showTime -= eng::Time::DeltaTime();
    if (_hideFlag && _showTime <= 0) StartHide();
    if (_currentLoadingType == LoadingType::Splash && _loadingBar) {
        float progress = float(MainInitializer::LoadingStep()) / float(MainInitializer::LOADING_STEP_MAX);
        _loadingBar->SetValue(std::clamp(progress, 0.0f, 1.0f));
    }
}

void UI_Loader::StartHide() {
    // Update returns early from here on, so the fade-out starts once per show. IsShowing is
    // already false while the overlay is still partly visible.
    _isShowing = false;
    _sequence.Kill(false);
    if (!_canvasGroup) {
        CompleteHide();
        return;
    }
    _sequence =
        eng::Tweens::Fade(*_canvasGroup, 0, FADE_DURATION).SetLink(GetGameObject()).OnComplete([this] {
            CompleteHide();
        });
}

void UI_Loader::CompleteHide() {
    // Goes through the four panels rather than the current type's, since several shows in a row
    // may have left more than one active.
    for (eng::GameObject* panel : {_splash, _transition, _iapProcess, _chapterComplete})
        if (panel) panel->SetActive(false);
    if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(false);
    // Taken out before they run, so a callback that shows the overlay again keeps its own callback and type.
    std::vector<std::function<void()>> callbacks = std::move(_onCompletedLoading);
    _onCompletedLoading.clear();
    _currentLoadingType = LoadingType::None;
    for (auto& callback : callbacks)
        callback();
}

void UI_Loader::OnDestroy() {
    // The fade-out's completion captures this, so the tween must not outlive the component.
    _sequence.Kill(false);
}
