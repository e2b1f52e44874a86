#pragma once
/// What every manager Main owns shares: a set-up that runs once per process and a Clear for scene state.

class ManagerBase {
public:
    virtual ~ManagerBase() = default;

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
