#pragma once
/// One row of the level table: the experience that passes a level and the rewards the level reward popup
/// grants for it.
#include <cstdint>
#include <vector>

#include "data/ICsvGenerate.h"
#include "frame/types/RewardItem.h"

class LevelUpProperty : public ICsvGenerate {
public:
    uint32_t level = 0;
    /// Experience needed to pass from this level to the next.
    uint32_t exp = 0;
    std::vector<RewardItem> rewardItems;

    /// Columns level, exp (read as 32-bit integers), rewards (reward list).
    bool FromCsv(const CsvRowMap& data) override;
};
