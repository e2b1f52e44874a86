#pragma once
/// Makes the renderers of an object's subtree sort as one unit at the group's layer and order; inside the
/// group they sort among themselves.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/world/SortingLayers.h"

namespace eng {

class GameObject;

class SortingGroup final : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        _sortingOrder = order;
        Redraw::Mark();
    }
    const std::string& SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string layer) {
        _sortingLayer = std::move(layer);
        Redraw::Mark();
    }

    /// The active and enabled groups on go and above it, outermost first.
    static std::vector<const SortingGroup*> ChainOf(const GameObject& go);

protected:
    bool WantsUpdate() const override { return false; }

private:
    int _sortingOrder = 0;
    std::string _sortingLayer{SortingLayers::DEFAULT};
};

} // namespace eng
