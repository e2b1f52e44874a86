#pragma once
/// One row of the character table: a story character, human, animal or customer with its pictures and skin.
#include <string>

#include "data/CharacterType.h"
#include "data/ICsvGenerate.h"

class CharacterProperty : public ICsvGenerate {
public:
    int id = 0;
    CharacterType characterType = CharacterType::None;
    int chapter = 0;
    /// Portrait sprite address.
    std::string resourceAddress;
    /// Prefix of the dialogue pictures.
    std::string cutsceneResource;
    std::string skinName;

    /// Columns id, type, chapter, resource, cutscene_resource, skin_name.
    bool FromCsv(const CsvRowMap& data) override;

    /// The skeleton data asset of the character's type.
    std::string GetSkeletonDataName() const;
};
