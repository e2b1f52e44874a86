#pragma once
/// Sells the store's products and records the purchases.
#include "engine/core/Event.h"
#include "frame/managers/ContentManager.h"

class IAPManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    void Clear() override { ContentManager::Clear(); }

    /// Raised when a purchase completes while no purchase has been recorded yet, before it is recorded.
    eng::Event<> OnFirstPurchased;
};
