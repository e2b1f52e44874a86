#pragma once
/// The base of every transition: binds and resets the view, finds or adds its alpha group, completes what the
/// view's previous transition left running and checks that the view can be animated.
#include "uimodule/tween/ITweenAction.h"

namespace uimodule {

class BaseTween : public ITweenAction {
public:
    /// The fade-in time most transitions run alongside their open steps.
    static constexpr float ALPHA_DURATION = 0.2f;

    /// Binds the view; when its object is active, resets it to position (0, 0, 0), scale (0, 0, 0) and no
    /// rotation; its alpha goes to 0. Failures are logged, never thrown.
    eng::Task<> TweenSetAsync(std::shared_ptr<TweenBinding> view, eng::RectTransform* transform,
                              eng::CancellationToken cancellationToken = {}) override;
    /// Completes and kills the view's previous sequence, waits a frame, then checks the view.
    eng::Task<bool> PlayTweenAsync(std::shared_ptr<TweenBinding> view,
                                   eng::CancellationToken cancellationToken = {}) override;
    eng::Task<bool> CloseTweenAsync(std::shared_ptr<TweenBinding> view,
                                    eng::CancellationToken cancellationToken = {}) override;

    /// The transition's class name: log lines and sequence ids.
    virtual std::string_view Name() const = 0;

private:
    eng::Task<bool> KillAndCheckAsync(std::shared_ptr<TweenBinding> view, eng::CancellationToken token,
                                      std::string_view operation);
    eng::Task<> KillActiveTweensAsync(std::shared_ptr<TweenBinding> view, eng::CancellationToken token);
    bool IsValid(const TweenBinding& view) const;
    std::string Tag() const;
};

} // namespace uimodule
