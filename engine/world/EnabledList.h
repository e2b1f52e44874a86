#pragma once
/// The enabled components of one type in enable order, so a per-frame pass can visit them without walking
/// the object tree. Components add themselves when enabled and leave when disabled.
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

template <class T> class EnabledList {
public:
    static void Add(T* component) { Items().emplace_back(component); }
    /// Also drops entries of components freed meanwhile.
    static void Remove(T* component) {
        auto& items = Items();
        WeakRef<T> self(component);
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const WeakRef<T>& c) { return c == self || !c.IsAlive(); }),
                    items.end());
    }
    /// Entries of freed components read as null.
    static std::vector<WeakRef<T>>& Items() {
        static std::vector<WeakRef<T>> items;
        return items;
    }
};

} // namespace eng
