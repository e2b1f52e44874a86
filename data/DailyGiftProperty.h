#pragma once
/// One day of a seven-day daily gift calendar and its rewards.
#include <vector>

#include "data/ICsvGenerate.h"
#include "frame/types/RewardItem.h"

class DailyGiftProperty : public ICsvGenerate {
public:
    /// 1 to 7.
    int day = 0;
    std::vector<RewardItem> rewards;

    /// Columns day, rewards.
    bool FromCsv(const CsvRowMap& data) override;
};
