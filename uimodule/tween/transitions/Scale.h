#pragma once
/// A pop from nothing: the view grows to its size with an overshoot while it fades in, and shrinks away.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class Scale final : public Transition {
public:
    static constexpr float ANIMATION_DURATION = 0.3f;
    std::string_view Name() const override { return "Scale"; }

protected:
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
