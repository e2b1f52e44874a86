#pragma once
/// Reports ad revenue and completed purchases to the analytics services by itself, as its settings ask.
#include <string>

#include "engine/core/Component.h"
#include "sdk/AdMediation.h"
#include "sdk/Store.h"
#include "services/ads/AdvertisementType.h"
#include "services/analytics/AnalysisSettings.h"

/// Lives on "[ANALYSIS EVENT DISPATCHER]", kept across scene loads. Its listeners are removed when it is
/// disabled and not added again.
class AnalysisEventDispatcher final : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "[ANALYSIS EVENT DISPATCHER]";

    /// Listens to the ad layer's revenue and the store's completed purchases, as the switches say.
    void Initialize(const AnalysisSettings& settings);
    void RevenueCallback(const sdk::AdInfo& adInfo, AdvertisementType advertisementType);
    void RevenueIAPCallback(const sdk::PurchaseRecord& purchase);

    /// "GooglePlay" on Android, "AppleAppStore" elsewhere.
    static std::string StoreKey();

protected:
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    AnalysisSettings _settings{false, false};
};
