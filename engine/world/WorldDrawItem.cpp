/*
 * Builds the keys that order world draws and compares two of them. For writes one level per
 * enclosing sorting group and a last level for the drawable; Before walks two keys in step until a
 * level differs, so a group's contents stay together among the other draws.
 */
#include "engine/world/WorldDrawItem.h"

#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/world/SortingGroup.h"
#include "engine/world/SortingLayers.h"

namespace eng {

WorldSortKey WorldSortKey::For(const GameObject& go, int layer, int order, const OrthoCamera& camera) {
    WorldSortKey key;
    for (const SortingGroup* group : SortingGroup::ChainOf(go)) {
        // One slot stays free for the drawable: of five nested groups the outer three are kept and
        // the inner two are dropped.
        if (key.count == MAX_LEVELS - 1) break;
        const GameObject* owner = group->GetGameObject();
        key.levels[size_t(key.count++)] = {SortingLayers::IndexOf(group->SortingLayer()),
                                           group->SortingOrder(),
                                           owner->GetTransform().Position().z - camera.position.z,
                                           owner->CreationOrder(), owner->CreationOrder()};
    }
    key.levels[size_t(key.count++)] = {layer, order, go.GetTransform().Position().z - camera.position.z,
                                       go.CreationOrder(), 0};
    return key;
}

bool WorldSortKey::Before(const WorldSortKey& a, const WorldSortKey& b) {
    int n = a.count < b.count ? a.count : b.count;
    for (int i = 0; i < n; ++i) {
        const SortLevel& x = a.levels[size_t(i)];
        const SortLevel& y = b.levels[size_t(i)];
        // Inside a shared group the next level decides. A drawable's own level has group 0, so it
        // is not skipped.
        if (x.group != 0 && x.group == y.group) continue;
        // Far (larger distance) first: compare the negated distances.
        return std::make_tuple(x.layer, x.order, -x.distance, x.creation, x.group) <
               std::make_tuple(y.layer, y.order, -y.distance, y.creation, y.group);
    }
    return false;
}

} // namespace eng
