#pragma once
/// A slide in from the left that carries on out to the right.
#include "uimodule/tween/SlideTransition.h"

namespace uimodule {

class LeftRight final : public SlideTransition {
public:
    std::string_view Name() const override { return "LeftRight"; }

protected:
    eng::Vec3 EnterFrom(const eng::RectTransform& rect) const override { return {-rect.Size().x, 0, 0}; }
    eng::Vec3 LeaveTo(const eng::RectTransform& rect) const override { return {rect.Size().x, 0, 0}; }
    float OpenFadeDuration() const override { return 0.2f; }
};

} // namespace uimodule
