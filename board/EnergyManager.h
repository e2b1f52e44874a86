#pragma once
/// Keeps the player's energy and its regeneration.
#include "frame/ContentManager.h"

class EnergyManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }
};
