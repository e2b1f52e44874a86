#pragma once
/// One line of a dialogue, keyed by chapter, scene and group.
#include <cstdint>
#include <string>

#include "data/CharacterAnimState.h"
#include "data/CutType.h"
#include "data/ICsvGenerate.h"

class CutsceneProperty : public ICsvGenerate {
public:
    uint32_t chapter = 0;
    uint32_t scene = 0;
    uint32_t group = 0;
    int characterId = 0;
    CutType type = CutType::Speech;
    /// For an Illust line, the picture shown.
    std::string resource;
    CharacterAnimState animType = CharacterAnimState::A_Idle01;
    /// The speaker stands on the left.
    bool isLeft = false;

    /// Columns chapter, scene, group, character_id, type, resource, anim_type, direction ("0" is left).
    bool FromCsv(const CsvRowMap& data) override;

    /// Chapter, scene and group with at least two digits each: "01_12_03".
    std::string GetKey() const;
};
