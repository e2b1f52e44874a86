/*
 * Turns one row of named cells into typed item fields, and reports through its result whether the
 * row was complete.
 */
#include "data/BoardItemProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool BoardItemProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "BoardItemProperty");
    itemType = ConvertValue::ToEnum(row["type"], ItemType{});
    group = ConvertValue::ToInt(row["group"]);
    value = ConvertValue::ToInt(row["value"]);
    reward = ConvertValue::ToInt(row["reward"]);
    spawnGroupIds = ConvertValue::ToIntArray(row["spawn_group_id"]);
    spawnGroupRates = ConvertValue::ToIntArray(row["spawn_group_rates"]);
    spawnItems = ConvertValue::ToStringArray(row["spawn_items"]);
    spawnValueRates = ConvertValue::ToIntArray(row["spawn_value_rates"]);
    resource = row.Text("resource");
    // The battery and unlock columns are read with a fallback of "0", so a table without them
    // still loads.
    chargeCount = ConvertValue::ToInt(row.Get("charge_count", "0"));
    chargeInterval = ConvertValue::ToInt(row.Get("charge_interval", "0"));
    fullChargeInterval = ConvertValue::ToInt(row.Get("full_charge_interval", "0"));
    // Only these two spellings count as true; "True", "1" or an empty cell leave the item a
    // non-chest.
    const std::string destroyText = row.Text("destroy");
    destroy = destroyText == "TRUE" || destroyText == "true";
    unlockDuration = ConvertValue::ToInt(row.Get("unlock_duration", "0"));
    return row.Complete();
}
