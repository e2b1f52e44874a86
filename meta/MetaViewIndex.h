#pragma once
/// How the decoration views find their parts: the scene and group views by the number after the first '_'
/// of their object's name ("Scene_2"), the spot views by their whole name ("13"), among the active
/// descendants of the view that indexes them.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace MetaViewIndex {

/// Digits only, fitting 32 bits; anything else throws std::invalid_argument naming the object.
inline uint32_t ParseNumber(std::string_view text, std::string_view objectName) {
    if (text.empty() || text.size() > 10)
        throw std::invalid_argument(fmt::format("'{}' is not a number", objectName));
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw std::invalid_argument(fmt::format("'{}' is not a number", objectName));
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > UINT32_MAX) throw std::invalid_argument(fmt::format("'{}' is out of range", objectName));
    return uint32_t(value);
}

/// The number after the first '_' of the name, up to the next '_'.
inline uint32_t NumberAfterUnderscore(std::string_view name) {
    const size_t first = name.find('_');
    if (first == std::string_view::npos)
        throw std::invalid_argument(fmt::format("'{}' has no '_' before its number", name));
    std::string_view rest = name.substr(first + 1);
    return ParseNumber(rest.substr(0, rest.find('_')), name);
}

/// Every T among the active descendants of root, keyed by `key(name)`; a key used twice throws.
template <class T, class Key>
std::map<uint32_t, eng::WeakRef<T>> Build(const eng::GameObject* root, Key key) {
    std::map<uint32_t, eng::WeakRef<T>> index;
    for (T* view : root->GetComponentsInChildren<T>(false)) {
        const std::string& name = view->GetGameObject()->GetName();
        const uint32_t number = key(name);
        if (!index.emplace(number, eng::WeakRef<T>(view)).second)
            throw std::invalid_argument(
                fmt::format("'{}' of {} uses the number {} twice", name, root->GetName(), number));
    }
    return index;
}

} // namespace MetaViewIndex
