/*
 * Fills a character row from its named cells and finds its skeleton asset through its type.
 * Reading continues past a missing column, so each absence is logged before Complete() decides the
 * result.
 */
#include "data/CharacterProperty.h"

#include "data/CharacterSkeletonConfig.h"
#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool CharacterProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "CharacterProperty");
    id = ConvertValue::ToInt(row["id"]);
    // The cell may hold a member name or its number: "Pimsy" and "2" both give Pimsy.
    characterType = ConvertValue::ToEnum(row["type"], CharacterType::None);
    chapter = ConvertValue::ToInt(row["chapter"]);
    resourceAddress = row.Text("resource");
    cutsceneResource = row.Text("cutscene_resource");
    skinName = row.Text("skin_name");
    return row.Complete();
}

std::string CharacterProperty::GetSkeletonDataName() const {
    return CharacterSkeletonConfig::GetSkeletonDataName(characterType);
}
