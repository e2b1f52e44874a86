#pragma once
/// Drives the grid layout group on its object from the screen width: the number of columns, cell widths
/// between a minimum and a maximum, child scales against a reference cell, and its own size to hold the grid.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {
class GridLayoutGroup;
}

namespace uimodule {

class AdaptiveGridLayout final : public eng::Component, public eng::IRectTransformListener {
public:
    static constexpr std::string_view TYPE_NAME = "AdaptiveGridLayout";

    // Settings, set where the component is placed.
    /// x: the cell width at which children have scale 1; y: the cell height.
    eng::Vec2 referenceSize{1040, 750};
    /// Smallest cell width, and the width columns are counted by.
    float minColumnWidth = 800;
    float maxColumnWidth = 2000;
    /// Between columns (x) and rows (y).
    eng::Vec2 spacing{10, 50};
    /// Left and right (x), top and bottom (y).
    eng::Vec2 padding{10, 10};
    float minScale = 0.7f;
    float maxScale = 1;
    /// Lay out again whenever the rectangle changes size.
    bool continuousUpdate = true;

    /// Recomputes the height after children were added or removed.
    void OnItemsChanged() { UpdateContentHeight(); }
    void OnRectTransformDimensionsChange() override;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void UpdateLayout();
    void UpdateContentHeight();

    eng::WeakRef<eng::GridLayoutGroup> _gridLayoutGroup;
    eng::WeakRef<eng::RectTransform> _layoutRect;
    /// Its own size changes while it lays out; those do not start another layout.
    bool _updating = false;
};

} // namespace uimodule
