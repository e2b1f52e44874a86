/*
 * Fills one quest from its CSV columns, converting each text to its field's type, and asks the row
 * reader for the verdict after the last column.
 */
#include "data/QuestProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool QuestProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "QuestProperty");
    id = ConvertValue::ToInt(row["id"]);
    questType = ConvertValue::ToEnum(row["quest_type"], QuestType{});
    actionType = ConvertValue::ToEnum(row["action_type"], GameActionType{});
    goal = ConvertValue::ToUInt(row["goal"]);
    rewardItem = ConvertValue::ParseItem(row["reward_item"]);
    return row.Complete();
}
