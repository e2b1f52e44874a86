#pragma once
/// Runs the customer quests of the board.
#include "frame/ContentManager.h"

class CustomerQuestManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }
};
