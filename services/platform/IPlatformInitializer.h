#pragma once
/// What the start-up step asks of each SDK start-up asset: whether its SDK has started, and to start it.
#include <functional>

class IPlatformInitializer {
public:
    virtual ~IPlatformInitializer() = default;
    virtual bool Initialized() const = 0;
    /// Returns at once; the start goes on in the background and calls `onInitializeComplete` when done.
    virtual void Initialize(std::function<void()> onInitializeComplete = {}) = 0;
};
