#pragma once
/// Keeps the content unlock flags, the energy booster and the mini-board event schedule.
#include "frame/ContentManager.h"

class GameContentsManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }
};
