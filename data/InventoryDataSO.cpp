/*
 * Looks prices up by slot number; the default for unlisted slots also feeds the ad price.
 */
#include "data/InventoryDataSO.h"

#include <algorithm>

void InventoryDataSO::Clear() {
    properties.Clear();
}

void InventoryDataSO::AddItem(std::shared_ptr<ICsvGenerate> item) {
    auto row = std::dynamic_pointer_cast<InventoryProperty>(item);
    if (row) properties.InsertOrAssign(row->idx, row);
}

int64_t InventoryDataSO::GetCost(int idx) const {
    const auto* row = properties.Find(idx);
    return row ? (*row)->cost : DEFAULT_COST;
}

int64_t InventoryDataSO::GetAdCost(int idx) const {
    // If slot idx + 1 is unlisted, 360 / 10 gives 36 views; a cost of 5 divides to 0 and is raised
    // to 1.
    return std::max<int64_t>(1, GetCost(idx + 1) / 10);
}
