/*
 * Reads both cells through one row reader, then returns that reader's Complete as the import
 * result.
 */
#include "data/InventoryProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool InventoryProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "InventoryProperty");
    idx = ConvertValue::ToInt(row["idx"]);
    cost = ConvertValue::ToLong(row["unlock_cost"]);
    return row.Complete();
}
