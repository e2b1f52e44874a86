/*
 * Fills one decoration row from its CSV cells and reports whether the reader found the row
 * complete.
 */
#include "data/MetaProperty.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool MetaProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "MetaProperty");
    // A negative cell wraps to a huge number (-1 becomes 4294967295), which MetaDataSO::OnLoaded
    // then drops as past a gap.
    chapter = static_cast<uint32_t>(ConvertValue::ToInt(row["chapter"]));
    scene = static_cast<uint32_t>(ConvertValue::ToInt(row["scene"]));
    group = static_cast<uint32_t>(ConvertValue::ToInt(row["group"]));
    decoItems = ConvertValue::ToUIntArray(row["deco_items"]);
    decoGold = ConvertValue::ToLong(row["deco_gold"]);
    decoExp = ConvertValue::ToUInt(row["deco_exp"]);
    rewardItems = ConvertValue::ParseItemArray(row["deco_reward"]);
    return row.Complete();
}
