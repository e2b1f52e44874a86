/*
 * Climbs from an object through its parents, collecting groups innermost first, then reverses
 * them; an object under no active group gets an empty chain.
 */
#include "engine/world/SortingGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

std::vector<const SortingGroup*> SortingGroup::ChainOf(const GameObject& go) {
    std::vector<const SortingGroup*> chain;
    for (const GameObject* g = &go; g; g = g->Parent())
        if (const auto* group = g->GetComponent<SortingGroup>(); group && group->IsActiveAndEnabled())
            chain.push_back(group);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace eng
