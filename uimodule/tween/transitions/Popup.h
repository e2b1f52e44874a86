#pragma once
/// A drop from above that settles with a small bounce, and a lift before it falls out of its parent.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class Popup final : public Transition {
public:
    static constexpr float ANIMATION_DURATION = 0.5f;
    std::string_view Name() const override { return "Popup"; }

protected:
    void ApplyStartState(eng::RectTransform& rect) override;
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;
};

} // namespace uimodule
