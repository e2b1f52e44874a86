/*
 * Holds one shared list of layer names whose positions are the draw order; Set makes sure DEFAULT
 * is in it, which the fallback in IndexOf relies on.
 */
#include "engine/world/SortingLayers.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{std::string(SortingLayers::DEFAULT)};
    return layers;
}
} // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    // A list that already contains DEFAULT keeps its order, so layers can come before it.
    if (std::find(names.begin(), names.end(), DEFAULT) == names.end())
        names.insert(names.begin(), std::string(DEFAULT));
    Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() {
    return Layers();
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it == layers.end()) it = std::find(layers.begin(), layers.end(), DEFAULT);
    return int(it - layers.begin());
}

} // namespace eng
