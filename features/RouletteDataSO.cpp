/*
 * Turns table rows into three reward lists. Rows are first gathered by list name together with
 * their slot number, then sorted by slot and copied out without it, so the order of rows in the
 * file matters only between equal slots.
 */
#include "features/RouletteDataSO.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/ConvertValue.h"
#include "data/LoadTable.h"
#include "engine/base/Log.h"
#include "engine/base/Parse.h"

namespace {

// Empty when the column is missing or its text does not parse, which makes Build skip the row.
std::optional<int> Slot(const CsvRowMap& row) {
    auto it = row.find("slot");
    if (it == row.end()) return std::nullopt;
    return eng::ParseInt32(it->second.Text());
}

} // namespace

std::shared_ptr<RouletteDataSO> RouletteDataSO::Build(const std::vector<CsvRowMap>& rows) {
    auto table = std::make_shared<RouletteDataSO>();
    std::vector<std::pair<int, RewardItem>> lists[3];
    for (size_t i = 0; i < rows.size(); ++i) {
        const CsvRowMap& row = rows[i];
        auto list = row.find("list");
        auto reward = row.find("reward");
        const std::optional<int> slot = Slot(row);
        const std::string name = list == row.end() ? std::string() : list->second.Text();
        const int index = name == "free" ? 0 : name == "ad" ? 1 : name == "dia" ? 2 : -1;
        if (index < 0 || !slot || reward == row.end()) {
            eng::Log::WarningF(
                "[RouletteDataSO] row {} skipped: it needs a list (free, ad, dia), a slot and a reward", i);
            continue;
        }
        lists[index].emplace_back(*slot, ConvertValue::ParseItem(reward->second));
    }
    std::vector<RewardItem>* targets[3] = {&table->freeRewards, &table->adRewards, &table->diaRewards};
    for (int k = 0; k < 3; ++k) {
        // A stable sort keeps rows that share a slot in file order.
        std::stable_sort(lists[k].begin(), lists[k].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The slot only orders the cells and gaps close up: slots 1, 5 and 9 become indices 0, 1
        // and 2.
        for (auto& [slot, reward] : lists[k])
            targets[k]->push_back(reward);
    }
    return table;
}

std::shared_ptr<RouletteDataSO> RouletteDataSO::Load() {
    return LoadTable<RouletteDataSO>(TABLE);
}
