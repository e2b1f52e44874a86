#pragma once
/// What an object handed out by the pools offers: the name of its pool and a hook run before it goes back.
#include <string>

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual const std::string& PoolKey() const = 0;
    virtual void SetPoolKey(std::string key) = 0;
    /// Runs before the object goes back to its pool.
    virtual void OnRelease() = 0;
};
