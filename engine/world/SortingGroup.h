#pragma once
/// Makes the renderers of an object's subtree sort as one unit at the group's layer and order; inside the
/// group they sort among themselves.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/world/SortingPlace.h"

namespace eng {

class GameObject;

class SortingGroup final : public Component, public SortingPlace {
public:
    /// The active and enabled groups on go and above it, outermost first.
    static std::vector<const SortingGroup*> ChainOf(const GameObject& go);

protected:
    bool WantsUpdate() const override { return false; }

private:
};

} // namespace eng
