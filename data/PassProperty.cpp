/*
 * Fills one pass step from its CSV row; the type read here decides which list of PassDataSO takes
 * the step, and None means no list.
 */
#include "data/PassProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool PassProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "PassProperty");
    type = ConvertValue::ToEnum(row["pass_type"], PassType::None);
    index = ConvertValue::ToInt(row["num"]);
    goal = ConvertValue::ToInt(row["goal"]);
    normalRewards = ConvertValue::ParseItemArray(row["normal_reward"]);
    premiumRewards = ConvertValue::ParseItemArray(row["premium_reward"]);
    return row.Complete();
}
