#pragma once
/// Base of the managers Main initialises and clears first: set-up runs once per process, Clear drops scene
/// state.

class CoreManager {
public:
    virtual ~CoreManager() = default;

    /// True on the first call only; overrides call this first and do their set-up only when it returns true.
    virtual bool Initialize() {
        if (_initialized) return false;
        _initialized = true;
        return true;
    }
    /// Drops scene-bound state; never resets the set-up flag.
    virtual void Clear() {}

private:
    bool _initialized = false;
};
