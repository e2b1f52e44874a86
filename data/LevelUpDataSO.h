#pragma once
/// The level table: a row for level 0 and for every level a player can reach.
#include <cstdint>
#include <memory>

#include "data/BaseDataSo.h"
#include "data/LevelUpProperty.h"
#include "data/OrderedMap.h"

class LevelUpDataSO : public BaseDataSo {
public:
    using Row = LevelUpProperty;

    /// Level to row, in table order.
    OrderedMap<uint32_t, std::shared_ptr<LevelUpProperty>> properties;

    void Clear() override;
    /// Adds the row under its level; a second row of the same level is an error (logged, the first stays).
    void AddItem(std::shared_ptr<ICsvGenerate> item) override;

    /// The row of the level, or null.
    const LevelUpProperty* GetLevelUpData(uint32_t level) const;
};
