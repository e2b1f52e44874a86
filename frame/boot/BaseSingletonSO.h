#pragma once
/// Base of settings assets of which one instance per class is reachable from anywhere: the last one enabled.
#include <memory>
#include <mutex>

#include "frame/boot/BaseLockSO.h"

/// T is the concrete asset class. An instance that is freed is no longer found.
template <class T> class BaseSingletonSO : public BaseLockSO {
public:
    /// Stores this asset as the instance of T.
    void OnEnable() override {
        auto self = std::static_pointer_cast<T>(weak_from_this().lock());
        if (!self) return;
        std::lock_guard lock(Lock());
        _sInstance = self;
    }
    /// The enabled instance; null before any asset of class T was enabled.
    static std::shared_ptr<T> Ref() {
        std::lock_guard lock(Lock());
        return _sInstance.lock();
    }

private:
    static inline std::weak_ptr<T> _sInstance;
};
