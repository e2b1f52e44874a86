#pragma once
/// A slide in from the right that carries on out to the left.
#include "uimodule/tween/SlideTransition.h"

namespace uimodule {

class RightLeft final : public SlideTransition {
public:
    std::string_view Name() const override { return "RightLeft"; }

protected:
    eng::Vec3 EnterFrom(const eng::RectTransform& rect) const override { return {rect.Size().x, 0, 0}; }
    eng::Vec3 LeaveTo(const eng::RectTransform& rect) const override { return {-rect.Size().x, 0, 0}; }
    float OpenFadeDuration() const override { return 0.2f; }
};

} // namespace uimodule
