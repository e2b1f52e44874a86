/*
 * Reads one dialogue row column by column through a CsvRowReader and builds its text key from the
 * three numbers.
 */
#include "data/CutsceneProperty.h"

#include <fmt/format.h>

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"

bool CutsceneProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "CutsceneProperty");
    chapter = ConvertValue::ToUInt(row["chapter"]);
    scene = ConvertValue::ToUInt(row["scene"]);
    group = ConvertValue::ToUInt(row["group"]);
    characterId = ConvertValue::ToInt(row["character_id"]);
    type = ConvertValue::ToEnum(row["type"], CutType::Speech);
    resource = row.Text("resource");
    animType = ConvertValue::ToEnum(row["anim_type"], CharacterAnimState::A_Idle01);
    // Only the exact text "0" means left; other text means right.
    isLeft = row.Text("direction") == "0";
    return row.Complete();
}

std::string CutsceneProperty::GetKey() const {
    // Padding widens but does not cut: chapter 120 stays "120".
    return fmt::format("{:02}_{:02}_{:02}", chapter, scene, group);
}
