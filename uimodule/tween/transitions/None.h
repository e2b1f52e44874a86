#pragma once
/// The instant transition: the view shows at full size and alpha in one step and hides by its alpha alone;
/// also what an unknown type falls back to.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class None final : public Transition {
public:
    std::string_view Name() const override { return "None"; }

protected:
    void ApplyStartState(eng::RectTransform& rect) override;
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
