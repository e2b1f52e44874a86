#pragma once
/// The roulette's three wheels: the cells of the day's first spin, of the second, and of every later spin.
#include <memory>
#include <vector>

#include "data/CsvValue.h"
#include "frame/types/RewardItem.h"

class RouletteDataSO {
public:
    static constexpr const char* TABLE = "roulette";

    std::vector<RewardItem> freeRewards;
    std::vector<RewardItem> adRewards;
    std::vector<RewardItem> diaRewards;

    /// Rows {list: free | ad | dia, slot, reward}; each list in slot order. A row of another list or with a
    /// slot that is no number is skipped with a warning.
    static std::shared_ptr<RouletteDataSO> Build(const std::vector<CsvRowMap>& rows);
    /// The shipped table, or null when its file is missing.
    static std::shared_ptr<RouletteDataSO> Load();
};
