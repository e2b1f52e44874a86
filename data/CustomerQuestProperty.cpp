/*
 * Fills a customer quest from its row, pairing goals and rewards by position. The result is false
 * if a goal lacks a reward or a column is missing.
 */
#include "data/CustomerQuestProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"
#include "engine/base/Log.h"

bool CustomerQuestProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "CustomerQuestProperty");
    id = ConvertValue::ToInt(row["id"]);
    triggerWave = ConvertValue::ToInt(row["trigger_wave"]);
    generatorId = ConvertValue::ToInt(row["generator_id"]);
    mergeItemGroup = ConvertValue::ToInt(row["merge_item_group"]);

    const std::vector<int32_t> goalValues = ConvertValue::ToIntArray(row["complete_goals"]);
    const std::vector<RewardItem> rewards = ConvertValue::ParseItemArray(row["complete_rewards"]);
    // Differing counts alone do not fail the row. With three goals and two rewards, goals 0 and 1
    // are stored before goal 2 returns false, and clearRewards is not read.
    if (goalValues.size() != rewards.size()) eng::Log::Error("Wrong number of groups");
    goals.clear();
    for (std::size_t i = 0; i < goalValues.size(); ++i) {
        if (i >= rewards.size()) {
            eng::Log::ErrorF("[CustomerQuestProperty] quest {}: goal {} has no reward", id, i);
            return false;
        }
        goals.push_back({static_cast<int>(i), goalValues[i], rewards[i]});
    }
    clearRewards = ConvertValue::ParseItemArray(row["clear_rewards"]);
    return row.Complete();
}
