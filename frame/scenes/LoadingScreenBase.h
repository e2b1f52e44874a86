#pragma once
/// A fading overlay component: fades its first child canvas group in and out, keeps a minimum display time
/// and blocks touches while shown. Subclasses hook into the four stages of a show and a hide.
#include <functional>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "frame/scenes/ILoadingScreen.h"

namespace eng {
class CanvasGroup;
}

/// Main thread only; times are game time.
class LoadingScreenBase : public eng::Component, public ILoadingScreen {
public:
    bool IsShowing() const override { return _isShowing; }
    bool IsLoadingCompleted() const override { return _isLoadingCompleted; }
    /// Nothing when already showing (onCompleted is not called).
    void Show(std::function<void()> onCompleted) override;
    /// When not showing, calls onCompleted at once.
    void Hide(std::function<void()> onCompleted) override;
    void NotifyLoadingCompleted(bool immediately, std::function<void()> onCompleted) override;
    void SetConfig(float fadeInDuration, float fadeOutDuration, float minDisplayTime) override;

    /// Raised with the screen each time a hide completes.
    eng::Event<ILoadingScreen*> OnHideCompletedEvent;

protected:
    /// Transparent, letting touches through, its object inactive.
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    virtual void OnShowStarted() {}
    virtual void OnShowCompleted() {}
    virtual void OnHideStarted() {}
    virtual void OnHideCompleted() {}
    /// Waits the rest of the minimum display time, then hides.
    virtual eng::Task<> CoDisplay(double waitTime, std::function<void()> onCompleted);

    eng::CanvasGroup* _canvasGroup = nullptr;

private:
    void CompleteHide(std::function<void()> onCompleted);
    void StopDisplay();

    bool _isShowing = false;
    bool _isLoadingCompleted = false;
    float _fadeInDuration = 0.1f;
    float _fadeOutDuration = 0.1f;
    float _minDisplayTime = 0;
    eng::Ease _fadeEase = eng::Ease::OutQuad;
    double _showStartTime = 0;
    eng::TweenHandle _sequence;
    /// Cancels the running minimum-time wait.
    eng::CancellationSource _coDisplay;
    bool _displaying = false;
};
