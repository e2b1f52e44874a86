/*
 * Lays children out in a line, one class serving both directions through the _vertical flag.
 * CalculateLayoutInput adds up the children's sizes along the line and takes the largest across
 * it; SetLayout reads those totals back to share out the real size, so it has to run after the
 * calculation for the same axis. Both get child sizes from ChildSizes, which keeps their figures
 * consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    // A child whose size is not controlled counts with its current size as both minimum and
    // preferred.
    if (!_controlSize[axis]) {
        min = Axis(child->SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(*child, axis);
        preferred = LayoutUtility::GetPreferredSize(*child, axis);
        flexible = LayoutUtility::GetFlexibleSize(*child, axis);
    }
    // Forced expansion gives each child at least one share of spare space, even one of
    // uncontrolled size.
    if (_forceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    LayoutGroup::CalculateLayoutInput(axis);
    float padding = float(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the line: for a vertical group that is axis 0.
    bool alongOtherAxis = _vertical != (axis == 1);
    for (RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // Removes the gap counted after the last child. Children of 50 and 70 with spacing 10 and
    // padding 20 total 20 + 60 + 80 - 10 = 150. An empty group keeps just its padding.
    if (!alongOtherAxis && !_rectChildren.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    float size = Size(axis);
    float padding = float(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    bool alongOtherAxis = _vertical != (axis == 1);
    float alignment = AlignmentOnAxis(axis);
    if (alongOtherAxis) {
        float inner = size - padding;
        for (RectTransform* child : _rectChildren) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size, and none
            // goes below its minimum even if it then overflows.
            float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
            float start = StartOffset(axis, required);
            if (_controlSize[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is moved within its slot: 60 in a slot of 100 at
                // alignment 0.5 is offset by 20.
                float offsetInCell = (required - Axis(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? Padding().left : Padding().top);
    float totalMin = MinSize(axis), totalPreferred = PreferredSize(axis), totalFlexible = FlexibleSize(axis);
    float itemFlexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole line is shifted by the alignment. Padding is
        // subtracted because StartOffset is given the size of the content alone.
        if (totalFlexible == 0)
            pos = StartOffset(axis, totalPreferred - padding);
        else
            itemFlexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // Between minimum and preferred, children grow in step: totals of 100 and 200 in a size of 150
    // give 0.5, so each gets half of its own range. The check avoids dividing by zero.
    if (totalMin != totalPreferred) minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        // A surplus of 60 over a total flexible of 3 is 20 per share, so a child with flexible 2
        // gains 40.
        float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (_controlSize[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Axis(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot's size, not the child's, so an uncontrolled child leaves its unused
        // space in place.
        pos += childSize + _spacing;
    }
}

} // namespace eng
