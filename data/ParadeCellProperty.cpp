/*
 * Fills one parade cell from its CSV row; the fields are assigned even when the returned
 * completeness result is false.
 */
#include "data/ParadeCellProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool ParadeCellProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "ParadeCellProperty");
    index = ConvertValue::ToInt(row["idx"]);
    cellType = ConvertValue::ToEnum(row["type"], ParadeCellType::Free);
    packageSku = row.Text("package_sku");
    rewards = ConvertValue::ParseItemArray(row["rewards"]);
    return row.Complete();
}
