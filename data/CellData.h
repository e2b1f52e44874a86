#pragma once
/// A saved board cell: its lock and the item standing on it.
#include <memory>

#include "data/CellUnlockData.h"
#include "data/ItemData.h"

namespace eng {
template <class T> class NrbfClass;
}

class CellData {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<CellData>& NrbfDescribe();

    std::shared_ptr<CellUnlockData> unlockData;
    /// Null for an empty cell.
    std::shared_ptr<ItemData> itemData;

    bool HasItem() const { return itemData != nullptr; }
};
