#pragma once
/// One inventory slot's unlock price in diamonds.
#include <cstdint>

#include "data/ICsvGenerate.h"

class InventoryProperty : public ICsvGenerate {
public:
    /// Slot number.
    int idx = 0;
    int64_t cost = 0;

    /// Columns idx, unlock_cost.
    bool FromCsv(const CsvRowMap& data) override;
};
