#pragma once
/// The game-metrics service as the game calls it: start, design, business and ad-impression events.
#include "sdk/Properties.h"

#include <cstdint>
#include <string>

namespace sdk {

class IGameMetrics {
public:
    virtual ~IGameMetrics() = default;

    /// The start call; IsInitialized is true right after it.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void DesignEvent(const std::string& eventId) = 0;
    /// `amount` in the currency's minor units.
    virtual void BusinessEvent(const std::string& currency, int64_t amount, const std::string& itemType,
                               const std::string& itemId, const std::string& cartType,
                               const Properties& fields, bool mergeFields) = 0;
    /// An ad was shown. `adTypeCode` is the service's code of the ad's type (the game maps its formats onto
    /// them).
    virtual void AdShown(int adTypeCode, const std::string& sdkName, const std::string& placement,
                         const Properties& fields, bool mergeFields) = 0;
};

} // namespace sdk
