/*
 * Resolves an object's layout sizes from those of its components that report them, picking one
 * answer by priority and then by value. The three size queries share one selection routine and
 * differ only in the getter they hand it, with the preferred size then raised to the minimum.
 * Whether a layout skips the object is decided by a separate scan of its LayoutElement components.
 */
#include "engine/ui/LayoutUtility.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/EachComponent.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// A negative value means the element has no say, so it drops out before its priority counts.
// Values 50 and 80 at priority 0 give 80; adding 30 at priority 1 gives 30.
template <class F> float Property(const RectTransform& rect, float fallback, F get) {
    GameObject* go = rect.GetGameObject();
    if (!go) return fallback;
    float result = fallback;
    int best = std::numeric_limits<int>::min();
    for (const auto& c : go->Components()) {
        auto* e = c->As<ILayoutElement>();
        if (!e || !c->IsEnabled() || c->IsBeingDestroyed()) continue;
        float v = get(*e);
        if (v < 0) continue;
        int priority = e->LayoutPriority();
        if (priority > best) {
            result = v;
            best = priority;
        } else if (priority == best && v > result) {
            result = v;
        }
    }
    return result;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Property(rect, 0, [&](const ILayoutElement& e) { return e.MinSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = Property(rect, 0, [&](const ILayoutElement& e) { return e.PreferredSize(axis); });
    // A minimum of 100 with a preferred size of 60 yields 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, 0, [&](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    GameObject* go = rect.GetGameObject();
    if (!go) return true;
    bool ignore = false;
    EachComponent<LayoutElement>(
        go, [&](LayoutElement* e) { ignore = ignore || (e->IsEnabled() && e->IgnoreLayout()); });
    return ignore;
}

} // namespace eng
