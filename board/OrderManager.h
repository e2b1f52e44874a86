#pragma once
/// Runs the order waves and the open orders of the board.
#include "frame/ContentManager.h"

class OrderManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }
};
