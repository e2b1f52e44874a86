/*
 * Stores layout overrides and, when a value differs from the old one, queues a layout rebuild for
 * the object's rectangle, if it has one.
 */
#include "engine/ui/LayoutElement.h"
#include "engine/core/GameObject.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void LayoutElement::SetIgnoreLayout(bool on) {
    if (_ignore == on) return;
    _ignore = on;
    MarkDirty();
}

void LayoutElement::Set(float& field, float v) {
    if (field == v) return;
    field = v;
    MarkDirty();
}

void LayoutElement::MarkDirty() {
    if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

} // namespace eng
