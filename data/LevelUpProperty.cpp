/*
 * Converts one row's three cells, the numbers passing through a signed integer before becoming
 * unsigned, and returns the row reader's verdict on completeness.
 */
#include "data/LevelUpProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool LevelUpProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "LevelUpProperty");
    level = static_cast<uint32_t>(ConvertValue::ToInt(row["level"]));
    exp = static_cast<uint32_t>(ConvertValue::ToInt(row["exp"]));
    rewardItems = ConvertValue::ParseItemArray(row["rewards"]);
    return row.Complete();
}
