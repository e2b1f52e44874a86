#pragma once
/// The frame of the four slides: the view enters from one side at full size and leaves to a side, fading.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class SlideTransition : public Transition {
public:
    static constexpr float ANIMATION_DURATION = 0.4f;
    static constexpr float CLOSE_FADE_DURATION = 0.28f;

protected:
    /// Where the view starts, and where its close ends; read from the rect each time.
    virtual eng::Vec3 EnterFrom(const eng::RectTransform& rect) const = 0;
    virtual eng::Vec3 LeaveTo(const eng::RectTransform& rect) const = 0;
    virtual float OpenFadeDuration() const = 0;

    void ApplyStartState(eng::RectTransform& rect) override;
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
