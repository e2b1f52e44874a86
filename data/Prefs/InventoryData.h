#pragma once
/// One item put away in the inventory, with the moment it was added.
#include <cstdint>
#include <memory>

#include "data/ItemData.h"
#include "engine/serial/NrbfClass.h"

class InventoryData {
public:
    std::shared_ptr<ItemData> itemData;
    /// Milliseconds since 1970-01-01 00:00 UTC.
    int64_t acquiredTime = 0;

    static const eng::NrbfClass<InventoryData>& NrbfDescribe();
};
