#pragma once
/// The one full-screen overlay that covers every wait of the game: the splash with its progress bar, the
/// scene transition, the purchase in progress and the chapter complete screen. It fades in and out, stays up
/// a minimum time once shown, blocks touches while visible and calls back every waiter once it has faded out.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "frame/scenes/LoadingType.h"
#include "ui/UI.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Slider;
} // namespace eng
class UI_Image;
class UI_SkipButton;

/// Main thread only; all timing follows game time.
class UI_Loader : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Loader";
    /// Minimum seconds on screen: the splash in practice until released, every other panel 1 s.
    static constexpr float SPLASH_TIME = 6262.0f;
    static constexpr float TRANSITION_TIME = 1.0f;
    static constexpr float FADE_DURATION = 0.2f;

    static constexpr const char* SPLASH = "Splash";
    static constexpr const char* TRANSITION = "Transition";
    static constexpr const char* IAP_PROCESS = "IAPProcess";
    static constexpr const char* CHAPTER_COMPLETE = "ChapterComplete";
    static constexpr const char* LOADING_BAR = "LoadingBar";
    static constexpr const char* PICTURE = "Picture";
    static constexpr const char* SKIP_BUTTON = "SkipButton";

    /// First call only: transparent and letting touches through, the panels found, the transition hidden.
    bool Initialize() override;

    /// Shows the type's panel (other types than the three named panels show "Transition"). With autoHide it
    /// goes by itself after its minimum time; onCompleted joins the callbacks of the next completed hide.
    void Show(LoadingType type, bool autoHide, std::function<void()> onCompleted = {});
    /// Asks for the fade-out once the minimum time has run (immediately: on the next frame). A hide asked
    /// for while nothing is shown only keeps its callback for the end of the next show that hides.
    void Hide(bool immediately, std::function<void()> onCompleted = {});
    /// The skip button runs onSkip (when given; a later call replaces it) and moves onto the overlay layer.
    UI_Loader* SetSkipButton(std::function<void()> onSkip);
    void ShowSkipButton(bool show);
    /// The chapter picture: sprite "CH{chapter:02}_BG".
    UI_Loader* SetMetaPicture(int chapter);

    /// The type of the current or last shown overlay; None once a hide completed.
    LoadingType CurrentLoadingType() const { return _currentLoadingType; }
    void SetCurrentLoadingType(LoadingType type) { _currentLoadingType = type; }
    /// Shown and not yet hiding.
    bool IsShowing() const { return _isShowing; }
    /// The minimum time still to run.
    float ShowTime() const { return _showTime; }

protected:
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnDestroy() override;

private:
    eng::GameObject* PanelFor(LoadingType type) const;
    void StartHide();
    void CompleteHide();

    LoadingType _currentLoadingType = LoadingType::None;
    bool _isShowing = false;
    float _showTime = 0;
    bool _hideFlag = false;
    eng::TweenHandle _sequence;
    eng::CanvasGroup* _canvasGroup = nullptr;
    eng::GameObject* _splash = nullptr;
    eng::GameObject* _transition = nullptr;
    eng::GameObject* _iapProcess = nullptr;
    eng::GameObject* _chapterComplete = nullptr;
    eng::Slider* _loadingBar = nullptr;
    UI_Image* _picture = nullptr;
    /// Moves under the overlay layer when armed, so it is held weakly.
    eng::WeakRef<UI_SkipButton> _skipButton;
    /// The callbacks to run when the overlay has faded out.
    std::vector<std::function<void()>> _onCompletedLoading;
};
