#pragma once
/// Runs the board's item timers (bubbles, chest unlocks, merge hints).
#include "frame/ContentManager.h"

class ItemManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }
};
