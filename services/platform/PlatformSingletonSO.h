#pragma once
/// Keeps the one registered instance of each SDK start-up asset class behind a lock of that class.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"
#include "services/platform/PlatformServiceSO.h"

/// T is the concrete asset class. The last enabled instance wins; an instance that is freed is no longer
/// found. Instances are owned by shared pointers (loaded assets and tests' own objects alike).
template <class T> class PlatformSingletonSO : public PlatformServiceSO {
public:
    /// The asset's own flag, set when its SDK has started; never cleared.
    bool IsInitialized() const { return _isInitialized; }
    /// Whether the SDK has started, as the facades report it.
    virtual bool Initialized() const { return _isInitialized; }

    /// Registers this instance as the one of class T (what enabling a loaded asset does).
    void Enable() override {
        auto self = std::static_pointer_cast<T>(weak_from_this().lock());
        if (!self) return;
        std::lock_guard lock(Lock());
        _sInstance = self;
    }

    /// The registered instance, or null with the error "PlatformSingleton reference is null".
    static std::shared_ptr<T> Ref() {
        std::shared_ptr<T> instance = Find();
        if (!instance) eng::Log::Error("PlatformSingleton reference is null");
        return instance;
    }
    /// The registered instance, or null, without a log.
    static std::shared_ptr<T> Find() {
        std::lock_guard lock(Lock());
        return _sInstance.lock();
    }
    /// Forgets the registered instance (tests).
    static void ResetForTests() {
        std::lock_guard lock(Lock());
        _sInstance.reset();
    }

protected:
    /// Calls the stored completion callback once and clears it.
    static void Complete(std::function<void()>& callback) {
        auto done = std::move(callback);
        callback = {};
        if (done) done();
    }

    bool _isInitialized = false;

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static inline std::weak_ptr<T> _sInstance;
};
