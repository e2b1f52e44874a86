#pragma once
/// Sizes its own rectangle to the minimum or preferred size of its layout inputs (a text, a layout group).
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class ContentSizeFitter final : public Component, public ILayoutController, public IRectTransformListener {
public:
    enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return _fit[0]; }
    FitMode VerticalFit() const { return _fit[1]; }
    void SetHorizontalFit(FitMode mode) { SetFit(0, mode); }
    void SetVerticalFit(FitMode mode) { SetFit(1, mode); }

    void SetLayout(int axis) override;
    bool ControlsSelf() const override { return true; }
    void OnRectTransformDimensionsChange() override { MarkDirty(); }

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    bool WantsUpdate() const override { return false; }

private:
    void SetFit(int axis, FitMode mode);
    void MarkDirty();

    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace eng
