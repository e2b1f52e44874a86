#pragma once
/// Owns the decoration game's current chapter.
#include "frame/managers/ContentManager.h"

class MetaManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }
};
