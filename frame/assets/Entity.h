#pragma once
/// Base of every pooled game view: its pool key, a release hook, and a set-up that runs once per instance
/// over all its uses.
#include <string>

#include "engine/core/Component.h"
#include "frame/assets/IPoolable.h"

class Entity : public eng::Component, public IPoolable {
public:
    const std::string& PoolKey() const override { return _poolKey; }
    void SetPoolKey(std::string key) override { _poolKey = std::move(key); }

    /// True on the first call only. Overrides call this first and do their one-time set-up only when it
    /// returns true; per-use set-up belongs in the views' setters.
    virtual bool Initialize();
    void OnRelease() override {}
    bool IsInitialized() const { return _isInitialized; }

protected:
    /// The first frame the object is active; a caller that needed the view at once has already initialised
    /// it.
    void Start() override { Initialize(); }

private:
    std::string _poolKey;
    bool _isInitialized = false;
};
