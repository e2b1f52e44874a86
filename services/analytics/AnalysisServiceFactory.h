#pragma once
/// Makes the analytics services and turns the raw inputs of the analytics calls into their records.
#include <memory>
#include <string>
#include <vector>

#include "sdk/AdMediation.h"
#include "sdk/Store.h"
#include "services/analytics/AdRevenueData.h"
#include "services/analytics/EventData.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/analytics/IAPEventData.h"

class AnalysisServiceFactory {
public:
    /// The platform name of revenue reported by the ad-mediation service.
    static constexpr const char* MEDIATION_PLATFORM = "StandInMediation";

    /// App metrics, attribution and game metrics, in this order.
    static std::vector<std::shared_ptr<IAnalyticsService>> CreateServices();
    static EventData CreateEventData(const std::string& eventName, const std::string& paramValue);
    /// The purchased product, its localized price text as Revenue and as the single attribute "Revenue".
    static IAPEventData CreateIAPEventData(const std::string& storeKey, const sdk::PurchaseRecord& purchase);
    /// The impression's revenue, network, unit, placement and format, in US dollars; no precision.
    static AdRevenueData CreateFromMediation(const sdk::AdInfo& adInfo, AdvertisementType adType);
};
