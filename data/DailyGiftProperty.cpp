/*
 * Turns one table row into a calendar day with its parsed list of rewards.
 */
#include "data/DailyGiftProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool DailyGiftProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "DailyGiftProperty");
    day = ConvertValue::ToInt(row["day"]);
    rewards = ConvertValue::ParseItemArray(row["rewards"]);
    return row.Complete();
}
