/*
 * Declares a transition that supplies just a start state and one tween per direction, leaving
 * sequence handling to Transition.
 */
#pragma once
/// A pure fade in and out at full size.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class Fade final : public Transition {
public:
    // Shared by open and close, so both take the same time.
    static constexpr float ANIMATION_DURATION = 0.25f;
    std::string_view Name() const override { return "Fade"; }

protected:
    // Needed because Transition's own version does nothing.
    void ApplyStartState(eng::RectTransform& rect) override;
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
