#pragma once
/// A pop with overshooting beats, and a swell before the view shrinks away.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class Bounce final : public Transition {
public:
    static constexpr float ANIMATION_DURATION = 0.5f;
    std::string_view Name() const override { return "Bounce"; }

protected:
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
