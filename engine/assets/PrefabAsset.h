#pragma once
/// A prefab template as read from its JSON file: the key it is known by and the object tree.
#include <string>

#include "engine/base/Json.h"

namespace eng {

struct PrefabAsset {
    std::string key;
    /// {"name", "active", "tag", "components": [...], "children": [...]}.
    Json root;
};

} // namespace eng
