#pragma once
/// A saved board cell: its lock and the item standing on it.
#include <memory>

#include "data/CellUnlockData.h"
#include "data/ItemData.h"
#include "frame/utilities/FieldListing.h"

namespace eng {
template <class T> class NrbfClass;
}

class CellData final : public IFieldListing {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<CellData>& NrbfDescribe();
    /// Its fields for the developer readout (data/BoardRecordFields.cpp).
    std::string ObjectText() const override;
    std::vector<FieldEntry> Fields() const override;

    std::shared_ptr<CellUnlockData> unlockData;
    /// Null for an empty cell.
    std::shared_ptr<ItemData> itemData;

    bool HasItem() const { return itemData != nullptr; }
};
