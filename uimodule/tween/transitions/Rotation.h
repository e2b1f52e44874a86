#pragma once
/// A half-turn spin in while growing, and a half turn out while shrinking.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class Rotation final : public Transition {
public:
    static constexpr float ANIMATION_DURATION = 0.5f;
    std::string_view Name() const override { return "Rotation"; }

protected:
    void ApplyStartState(eng::RectTransform& rect) override;
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
