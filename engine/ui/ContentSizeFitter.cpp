/*
 * Marks the layout for rebuild whenever a fit or the rectangle changes; SetLayout then writes the
 * measured size, one axis at a time.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/core/GameObject.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace eng {

void ContentSizeFitter::SetFit(int axis, FitMode mode) {
    if (_fit[axis] == mode) return;
    _fit[axis] = mode;
    MarkDirty();
}

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = GetComponent<RectTransform>();
    // An unconstrained axis is not written, so switching a fit off leaves the last size in place.
    if (!rt || _fit[axis] == FitMode::Unconstrained) return;
    float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::MarkDirty() {
    if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

} // namespace eng
