#pragma once
/// The order waves of the game by wave number, read from the "OrderWaveDatabase" table.
#include <map>
#include <memory>
#include <vector>

#include "board/orders/OrderWave.h"
#include "data/CsvValue.h"

class OrderWaveDatabase {
public:
    static constexpr const char* RESOURCE_PATH = "OrderWaveDatabase";
    /// The order card has this many requirement slots; rows asking for more cannot be handed in whole and are
    /// left out.
    static constexpr int MAX_REQUIREMENTS = 3;

    std::map<int, std::shared_ptr<OrderWave>> orderDatabase;

    int WaveCount() const { return int(orderDatabase.size()); }
    /// The wave, or null.
    std::shared_ptr<OrderWave> GetWaveData(int waveNumber) const;
    bool HasWave(int waveNumber) const { return orderDatabase.contains(waveNumber); }
    /// Adds only when the number is absent; an existing wave stays as it is.
    void AddOrUpdateWave(int waveNumber, std::shared_ptr<OrderWave> waveData);
    void ClearDatabase() { orderDatabase.clear(); }

    /// Rows of columns wave, order_num, character_id, merge_items ("group_value" texts), rewards and
    /// extra_rewards, appended to their wave in file order. A requirement's kind comes from the item table.
    /// Rows without requirements or with more than MAX_REQUIREMENTS are left out with an error.
    static std::shared_ptr<OrderWaveDatabase> Build(const std::vector<CsvRowMap>& rows);
};
