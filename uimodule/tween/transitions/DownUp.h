#pragma once
/// A slide in from below that leaves downwards again.
#include "uimodule/tween/SlideTransition.h"

namespace uimodule {

class DownUp final : public SlideTransition {
public:
    std::string_view Name() const override { return "DownUp"; }

protected:
    eng::Vec3 EnterFrom(const eng::RectTransform& rect) const override {
        return {0, -HeightOrScreen(rect), 0};
    }
    eng::Vec3 LeaveTo(const eng::RectTransform& rect) const override { return {0, -HeightOrScreen(rect), 0}; }
    float OpenFadeDuration() const override { return 0.28f; }
};

} // namespace uimodule
