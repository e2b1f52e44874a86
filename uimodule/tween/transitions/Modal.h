#pragma once
/// A tilted pop that straightens as it grows, and tilts the other way as it shrinks away.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class Modal final : public Transition {
public:
    static constexpr float ANIMATION_DURATION = 0.5f;
    std::string_view Name() const override { return "Modal"; }

protected:
    void ApplyStartState(eng::RectTransform& rect) override;
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
