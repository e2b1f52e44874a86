#pragma once
/// Where a world element draws among the others: its sorting layer and its order within the layer. Sprites,
/// skeletons and sorting groups keep one; a change redraws the frame.
#include <string>

#include "engine/core/Redraw.h"
#include "engine/world/SortingLayers.h"
#include "engine/world/WorldDrawItem.h"

namespace eng {

class SortingPlace {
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

protected:
    /// The draw key of a drawable on go at this place.
    WorldSortKey SortKey(const GameObject& go, const OrthoCamera& camera) const {
        return WorldSortKey::For(go, SortingLayers::IndexOf(_sortingLayer), _sortingOrder, camera);
    }

private:
    int _sortingOrder = 0;
    std::string _sortingLayer{SortingLayers::DEFAULT};
};

} // namespace eng
