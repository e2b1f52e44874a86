#pragma once
/// The saved state of one decoration spot: bought or not, and whether its experience was paid.
#include <cstdint>

#include "engine/serial/NrbfClass.h"

class MetaSceneDecoData {
public:
    uint32_t chapterId = 0;
    uint32_t sceneId = 0;
    uint32_t decoId = 0;
    bool isCompleted = false;
    bool isExpReceived = false;

    static const eng::NrbfClass<MetaSceneDecoData>& NrbfDescribe();
};
