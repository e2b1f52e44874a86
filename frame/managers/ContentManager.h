#pragma once
/// Base of the managers Main initialises and clears after the core ones; same contract as CoreManager.

class ContentManager {
public:
    virtual ~ContentManager() = default;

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
