#include "engine/ui/CanvasGroup.h"

#include "engine/ui/EachComponent.h"

namespace eng {

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float alpha = 1;
    for (const GameObject* g = go; g; g = g->Parent())
        EachComponent<CanvasGroup>(g, [&](CanvasGroup* group) {
            if (group->IsEnabled()) alpha *= group->_alpha;
        });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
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
