#pragma once
/// Base of the layout groups: padding, child alignment, the children it arranges and its own size inputs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// Whole-pixel insets of a layout group's content.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component,
                    public ILayoutElement,
                    public ILayoutController,
                    public IRectTransformListener {
public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset padding);
    /// Where children sit when they do not fill the group.
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInput(int axis) override;
    float MinSize(int axis) const override { return _totalMin[axis]; }
    float PreferredSize(int axis) const override { return _totalPreferred[axis]; }
    float FlexibleSize(int axis) const override { return _totalFlexible[axis]; }
    bool IsLayoutGroup() const override { return true; }
    void OnRectTransformDimensionsChange() override { MarkDirty(); }

    /// The children laid out in the last pass: active, with a rect, not ignoring layout.
    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    void OnTransformChildrenChanged() override { MarkDirty(); }
    bool WantsUpdate() const override { return false; }

    void MarkDirty();
    template <class T> void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkDirty();
    }
    float Size(int axis) const;
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    /// Anchors the child to the group's top-left corner and places it along the axis; size < 0 keeps its
    /// size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

    std::vector<RectTransform*> _rectChildren;

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

} // namespace eng
