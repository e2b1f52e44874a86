/*
 * Gathers the children to arrange, stores the group's total sizes and supplies the alignment and
 * placement arithmetic for derived groups. Changed properties mark the rectangle for rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

void LayoutGroup::SetPadding(RectOffset padding) {
    SetProperty(_padding, padding);
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    SetProperty(_childAlignment, alignment);
}

void LayoutGroup::CalculateLayoutInput(int axis) {
    // The list built for the x axis is reused for y, so x must be calculated first.
    if (axis != 0) return;
    _rectChildren.clear();
    for (const auto& child : GetGameObject()->Children()) {
        if (!child->ActiveInHierarchy()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) _rectChildren.push_back(rt);
    }
}

void LayoutGroup::MarkDirty() {
    if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

float LayoutGroup::Size(int axis) const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? Axis(rt->Size(), axis) : 0;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(_childAlignment);
    // The enum value is read as a 3x3 grid, column by remainder and row by quotient: 5 gives 1.0
    // across and 0.5 down.
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + float(axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    float surplus = Size(axis) - required;
    // In a 200 wide group, content of 100 with 10 padding each side leaves 80; centred, it starts
    // at 10 + 40 = 50. Content that is too large makes the surplus negative and shifts the start
    // back.
    return float(axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    child->SetAnchors({0, 1}, {0, 1});
    Vec2 sizeDelta = child->SizeDelta();
    if (size >= 0) {
        SetAxis(sizeDelta, axis, size);
        child->SetSizeDelta(sizeDelta);
    } else {
        size = Axis(sizeDelta, axis);
    }
    Vec2 position = child->AnchoredPosition();
    float pivot = Axis(child->Pivot(), axis);
    // The position is that of the pivot, and y grows upwards, so distances from the top are
    // negated. With pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    SetAxis(position, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
    child->SetAnchoredPosition(position);
}

} // namespace eng
