#pragma once
/// Base of singleton settings assets: the one lock, shared by every singleton asset class, that guards the
/// store and the read of their instances.
#include <memory>
#include <mutex>

#include "engine/assets/SettingsAsset.h"

class BaseLockSO : public eng::SettingsAsset, public std::enable_shared_from_this<BaseLockSO> {
public:
    /// Run when the asset is loaded or enabled again.
    virtual void OnEnable() {}

protected:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
};
