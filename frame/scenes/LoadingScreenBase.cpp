/*
 * Runs an overlay through show, optional minimum-time wait and hide, with one tween handle for
 * both fades and one cancellation source for the wait. NotifyLoadingCompleted either hides
 * directly or starts CoDisplay, which ends in the same Hide. Both ways out of Hide meet in
 * CompleteHide, the place where the showing flag falls and the object goes inactive.
 */
#include "frame/scenes/LoadingScreenBase.h"

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

void LoadingScreenBase::Awake() {
    _canvasGroup = GetGameObject()->GetComponentInChildren<eng::CanvasGroup>(true);
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0);
        _canvasGroup->SetBlocksRaycasts(false);
    }
    GetGameObject()->SetActive(false);
}

void LoadingScreenBase::OnDestroy() {
    _sequence.Kill(false);
    StopDisplay();
}

void LoadingScreenBase::Show(std::function<void()> onCompleted) {
    // The flag stays true until CompleteHide, so a show asked for during the fade-out is ignored
    // too.
    if (_isShowing) return;
    _isShowing = true;
    _isLoadingCompleted = false;
    _showStartTime = eng::Time::TimeSinceStart();
    GetGameObject()->SetActive(true);
    _sequence.Kill(false);
    if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(true);
    OnShowStarted();
    // Without a duration or a canvas group both show stages and the callback run before Show
    // returns.
    if (_fadeInDuration <= 0 || !_canvasGroup) {
        if (_canvasGroup) _canvasGroup->SetAlpha(1);
        OnShowCompleted();
        if (onCompleted) onCompleted();
        return;
    }
    _sequence = eng::Tweens::Fade(*_canvasGroup, 1, _fadeInDuration)
                    .SetEase(_fadeEase)
                    .SetLink(GetGameObject())
                    .OnComplete([this, onCompleted = std::move(onCompleted)] {
                        OnShowCompleted();
                        if (onCompleted) onCompleted();
                    });
}

void LoadingScreenBase::NotifyLoadingCompleted(bool immediately, std::function<void()> onCompleted) {
    if (!_isShowing) return;
    _isLoadingCompleted = true;
    const double shown = eng::Time::TimeSinceStart() - _showStartTime;
    // With a minimum of 2 s and a notice after 0.5 s, the wait is 1.5 s; a notice at 2 s or later
    // hides directly.
    if (_minDisplayTime > 0 && !immediately && shown < _minDisplayTime) {
        // At most one wait is pending: a repeated notice cancels the earlier one and waits for
        // what is left by then.
        StopDisplay();
        _coDisplay = eng::CancellationSource();
        _displaying = true;
        eng::Task<> wait = CoDisplay(_minDisplayTime - shown, std::move(onCompleted));
        wait.StopOn(_coDisplay.Token());
        wait.Forget("LoadingScreen minimum display");
        return;
    }
    Hide(std::move(onCompleted));
}

eng::Task<> LoadingScreenBase::CoDisplay(double waitTime, std::function<void()> onCompleted) {
    co_await eng::Delay(waitTime);
    // Cleared before Hide, whose StopDisplay would otherwise cancel the token this very coroutine
    // runs under.
    _displaying = false;
    Hide(std::move(onCompleted));
}

void LoadingScreenBase::Hide(std::function<void()> onCompleted) {
    if (!_isShowing) {
        if (onCompleted) onCompleted();
        return;
    }
    StopDisplay();
    _sequence.Kill(false);
    OnHideStarted();
    if (_fadeOutDuration <= 0 || !_canvasGroup) {
        if (_canvasGroup) _canvasGroup->SetAlpha(0);
        CompleteHide(std::move(onCompleted));
        return;
    }
    _sequence = eng::Tweens::Fade(*_canvasGroup, 0, _fadeOutDuration)
                    .SetEase(_fadeEase)
                    .SetLink(GetGameObject())
                    .OnComplete([this, onCompleted = std::move(onCompleted)]() mutable {
                        CompleteHide(std::move(onCompleted));
                    });
}

void LoadingScreenBase::CompleteHide(std::function<void()> onCompleted) {
    // The state is reset and the object inactive before the event, the hook and the callback run,
    // so a Show called from one of them is not ignored.
    _isShowing = false;
    _isLoadingCompleted = false;
    if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(false);
    GetGameObject()->SetActive(false);
    OnHideCompletedEvent.Raise(this);
    OnHideCompleted();
    if (onCompleted) onCompleted();
}

void LoadingScreenBase::SetConfig(float fadeInDuration, float fadeOutDuration, float minDisplayTime) {
    _fadeInDuration = fadeInDuration;
    _fadeOutDuration = fadeOutDuration;
    _minDisplayTime = minDisplayTime;
}

void LoadingScreenBase::StopDisplay() {
    if (!_displaying) return;
    _displaying = false;
    _coDisplay.Cancel();
}
