#pragma once
/// Remembers which prefab an object's tree was built from, so a copy of the object can be built again.
#include <string>
#include <utility>

#include "engine/core/Component.h"

namespace eng {

class PrefabOrigin final : public Component {
public:
    explicit PrefabOrigin(std::string key = {}) : _key(std::move(key)) {}
    bool WantsUpdate() const override { return false; }
    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

} // namespace eng
