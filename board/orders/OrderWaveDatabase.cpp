/*
 * Turns table rows into waves keyed by wave number. Build checks that a row has its columns,
 * converts them and counts the requirements before it touches the map, so a rejected row never
 * leaves an empty wave behind. Accepted rows join their wave in reading order, and that order is
 * the position OrderWave::TryGetOrderProp looks up.
 */
#include "board/orders/OrderWaveDatabase.h"

#include <string>

#include "data/BoardItemProperty.h"
#include "data/ConvertValue.h"
#include "data/ItemDataSO.h"
#include "data/LoadTable.h"
#include "engine/base/Log.h"

namespace {

// The pointer leads into the row itself, so it is good only while that row lives; null means the
// column is absent.
const CsvValue* Cell(const CsvRowMap& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : &it->second;
}

} // namespace

std::shared_ptr<OrderWave> OrderWaveDatabase::GetWaveData(int waveNumber) const {
    auto it = orderDatabase.find(waveNumber);
    return it == orderDatabase.end() ? nullptr : it->second;
}

void OrderWaveDatabase::AddOrUpdateWave(int waveNumber, std::shared_ptr<OrderWave> waveData) {
    // A null wave is refused as well: HasWave would otherwise report a number for which
    // GetWaveData returns null.
    if (!waveData || orderDatabase.contains(waveNumber)) return;
    orderDatabase.emplace(waveNumber, std::move(waveData));
}

std::shared_ptr<OrderWaveDatabase> OrderWaveDatabase::Build(const std::vector<CsvRowMap>& rows) {
    auto database = std::make_shared<OrderWaveDatabase>();
    std::shared_ptr<ItemDataSO> items = LoadTable<ItemDataSO>("DataSO/merge_item");
    for (size_t i = 0; i < rows.size(); ++i) {
        const CsvRowMap& row = rows[i];
        const CsvValue* wave = Cell(row, "wave");
        const CsvValue* num = Cell(row, "order_num");
        const CsvValue* character = Cell(row, "character_id");
        const CsvValue* mergeItems = Cell(row, "merge_items");
        const CsvValue* rewards = Cell(row, "rewards");
        const CsvValue* extras = Cell(row, "extra_rewards");
        if (!wave || !num || !character || !mergeItems || !rewards || !extras) {
            // Rows are reported counting from 1, so index 0 appears as row 1.
            eng::Log::ErrorF("[OrderWaveDatabase] row {}: a column is missing", i + 1);
            continue;
        }
        auto prop = std::make_shared<OrderProperty>();
        prop->wave = ConvertValue::ToInt(*wave);
        prop->orderNum = ConvertValue::ToInt(*num);
        prop->characterId = ConvertValue::ToInt(*character);
        for (const std::string& text : ConvertValue::ToStringArray(*mergeItems)) {
            const IntPair identity = ConvertValue::ToIntPair(CsvValue(text));
            // The text "12_3" gives group 12 and value 3. When the item table or the item is
            // missing, the requirement is kept with kind ItemType::A instead of dropping the row.
            const BoardItemProperty* item = items ? items->GetProperty(identity) : nullptr;
            prop->mergeItems.emplace_back(item ? item->itemType : ItemType::A, identity.x, identity.y, -1);
        }
        prop->rewardItems = ConvertValue::ParseItemArray(*rewards);
        prop->extraRewardItems = ConvertValue::ParseItemArray(*extras);
        const int count = int(prop->mergeItems.size());
        if (count == 0 || count > MAX_REQUIREMENTS) {
            eng::Log::ErrorF(
                "[OrderWaveDatabase] wave {} order {}: {} requirements (1 to {} fit a card); left out",
                prop->wave, prop->orderNum, count, MAX_REQUIREMENTS);
            continue;
        }
        // The index operator adds a null entry for a new wave number; target refers to that entry,
        // so the assignment below stores the new wave in the map.
        std::shared_ptr<OrderWave>& target = database->orderDatabase[prop->wave];
        if (!target) {
            target = std::make_shared<OrderWave>();
            target->wave = prop->wave;
        }
        target->properties.push_back(std::move(prop));
    }
    return database;
}
