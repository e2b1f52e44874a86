#pragma once
/// The inventory slot prices: diamonds per slot, and the ad views that unlock a slot instead.
#include <cstdint>
#include <memory>

#include "data/BaseDataSo.h"
#include "data/InventoryProperty.h"
#include "data/OrderedMap.h"

class InventoryDataSO : public BaseDataSo {
public:
    using Row = InventoryProperty;

    /// The price of a slot the table does not list.
    static constexpr int64_t DEFAULT_COST = 360;

    /// Slot number to row.
    OrderedMap<int, std::shared_ptr<InventoryProperty>> properties;

    void Clear() override;
    /// Stores the row under its slot number (a later row replaces an earlier one); other classes are ignored.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override;

    /// The slot's diamond price; DEFAULT_COST when the table lacks the slot.
    int64_t GetCost(int idx) const;
    /// Ad views that unlock slot idx: the larger of 1 and a tenth (rounded down) of the next slot's cost.
    int64_t GetAdCost(int idx) const;
};
