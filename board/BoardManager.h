#pragma once
/// Owns the merge board of the board scene.
#include "frame/ContentManager.h"

class BoardManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }
};
