#pragma once
/// The frame every transition shares: the base's preparation followed by its own start state, and the base's
/// kill step and check followed by one sequence of its own steps, awaited to its end.
#include "engine/tween/TweenHandle.h"
#include "uimodule/tween/BaseTween.h"

namespace uimodule {

class Transition : public BaseTween {
public:
    eng::Task<> TweenSetAsync(std::shared_ptr<TweenBinding> view, eng::RectTransform* transform,
                              eng::CancellationToken cancellationToken = {}) override;
    /// True when the sequence completes; false when the token is cancelled first (the sequence plays on),
    /// when it is killed without completing, or when anything fails. Never throws.
    eng::Task<bool> PlayTweenAsync(std::shared_ptr<TweenBinding> view,
                                   eng::CancellationToken cancellationToken = {}) override;
    eng::Task<bool> CloseTweenAsync(std::shared_ptr<TweenBinding> view,
                                    eng::CancellationToken cancellationToken = {}) override;

protected:
    /// Applied over the base's reset, only while the view's object is active.
    virtual void ApplyStartState(eng::RectTransform& rect) {}
    virtual void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                              eng::CanvasGroup& group) = 0;
    virtual void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                               eng::CanvasGroup& group) = 0;

    /// H of the vertical slides: the rect's height, or the screen height in pixels when it has none.
    static float HeightOrScreen(const eng::RectTransform& rect);

private:
    eng::Task<bool> RunSequenceAsync(std::shared_ptr<TweenBinding> view, eng::CancellationToken token,
                                     bool open);
};

} // namespace uimodule
