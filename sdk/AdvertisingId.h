#pragma once
/// The device's advertising id as the game asks for it.
#include "engine/base/Result.h"

#include <functional>
#include <string>

namespace sdk {

class IAdvertisingId {
public:
    virtual ~IAdvertisingId() = default;

    /// Looks the id up off the main thread; `done` runs later on the main thread with the id ("" when the
    /// device has none) or the lookup's error. Never log the id.
    virtual void Fetch(std::function<void(const eng::Result<std::string>&)> done) = 0;
};

} // namespace sdk
