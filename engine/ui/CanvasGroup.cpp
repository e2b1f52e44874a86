/*
 * Stores a group's settings and answers, for an object, what the enabled groups on it and its
 * ancestors add up to. The static queries walk the parents on each call and keep nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Redraw.h"
#include "engine/ui/EachComponent.h"

namespace eng {

void CanvasGroup::SetAlpha(float alpha) {
    // Clamping comes before the comparison, so setting 1.5 on a group already at 1 counts as no
    // change.
    alpha = Clamp(alpha);
    if (alpha == _alpha) return;
    _alpha = alpha;
    Redraw::Mark();
}

// Interactivity and hit blocking are read through caches of what lies above an object.
void CanvasGroup::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    TouchHierarchy(GetGameObject());
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    if (on == _blocksRaycasts) return;
    _blocksRaycasts = on;
    TouchHierarchy(GetGameObject());
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    // Two nested groups at 0.5 give 0.25; without enabled groups, or for a null object, the result
    // is 1.
    float alpha = 1;
    for (const GameObject* g = go; g; g = g->Parent())
        EachComponent<CanvasGroup>(g, [&](CanvasGroup* group) {
            if (group->IsEnabled()) alpha *= group->_alpha;
        });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    // One refusing group decides the result, so the walk ends there; a group further in cannot
    // allow interaction again.
    for (const GameObject* g = go; g && allowed; g = g->Parent())
        EachComponent<CanvasGroup>(g, [&](CanvasGroup* group) {
            if (group->IsEnabled() && !group->_interactable) allowed = false;
        });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool allowed = true;
    for (const GameObject* g = go; g && allowed; g = g->Parent())
        EachComponent<CanvasGroup>(g, [&](CanvasGroup* group) {
            if (group->IsEnabled() && !group->_blocksRaycasts) allowed = false;
        });
    return allowed;
}

} // namespace eng
