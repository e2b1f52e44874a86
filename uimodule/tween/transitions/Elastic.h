#pragma once
/// A squash-and-stretch pop that settles elastically, and its reverse down to a tenth of the size.
#include "uimodule/tween/Transition.h"

namespace uimodule {

class Elastic final : public Transition {
public:
    static constexpr float ANIMATION_DURATION = 0.7f;
    std::string_view Name() const override { return "Elastic"; }

protected:
    void ApplyStartState(eng::RectTransform& rect) override;
    void AddOpenSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                      eng::CanvasGroup& group) override;
    void AddCloseSteps(const eng::SequenceHandle& sequence, eng::RectTransform& rect,
                       eng::CanvasGroup& group) override;

private:
    /// The start scale and the scale the close ends at.
    eng::Vec3 _changeScale{0.1f, 0.1f, 1};
};

} // namespace uimodule
