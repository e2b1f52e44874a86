#pragma once
/// The attribution service as the game calls it: start from settings, user id, events, purchases, ad revenue.
#include "sdk/Properties.h"
#include "sdk/Store.h"

#include <string>

namespace sdk {

/// Key and secret come from uncommitted settings (empty by default) and are never logged or recorded.
struct AttributionSettings {
    std::string apiKey;
    std::string apiSecret;
    bool logEnabled = false;
    int logLevel = 0;
};

/// One paid ad impression; empty optional fields are left out.
struct AttributionAdRevenue {
    std::string platform;
    std::string currency = "USD";
    double revenue = 0;
    std::string adUnitId;
    std::string network;
    std::string placement;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;

    /// IsInitialized turns true later, when the service reports itself started.
    virtual void Start(const AttributionSettings& settings) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void TrackCustomEvent(const std::string& name) = 0;
    virtual void TrackInAppPurchase(const Product& product, const Properties& attributes,
                                    bool restored = false) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
};

} // namespace sdk
