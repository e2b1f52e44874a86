/*
 * Passes analytics records on to the attribution SDK, one tracking call for each record. A custom
 * event is reduced to a single string, a purchase goes out as product and attributes, and ad
 * revenue is copied into the SDK's own structure.
 */
#include "services/analytics/AttributionService.h"

#include "engine/base/Utf8.h"
#include "sdk/Sdk.h"
#include "services/platform/PlatformAttribution.h"

std::string AttributionService::GetFormattedEvent(const std::string& eventName,
                                                  const std::string& paramValue) {
    std::string name = eng::ToLowerAscii(eventName);
    // Only the name is lowered; the value keeps its case, so "Level_Up" with "Hard" becomes
    // "level_up_Hard".
    if (!paramValue.empty()) name += "_" + paramValue;
    return name;
}

void AttributionService::LogEvent(const EventData& data) {
    sdk::Sdk::Attribution().TrackCustomEvent(GetFormattedEvent(data.EventName(), data.ParamValue()));
}

void AttributionService::LogIAPEvent(const IAPEventData& data) {
    sdk::Sdk::Attribution().TrackInAppPurchase(data.Product(), data.Attributes(), false);
}

void AttributionService::LogAdRevenue(const AdRevenueData& data) {
    // Precision, ad format and ad type are not copied over.
    sdk::AttributionAdRevenue revenue;
    revenue.platform = data.Platform();
    revenue.currency = data.CurrencyCode();
    revenue.revenue = data.Revenue();
    revenue.adUnitId = data.AdUnitId();
    revenue.network = data.NetworkName();
    revenue.placement = data.PlacementName();
    sdk::Sdk::Attribution().TrackAdRevenue(revenue);
}

bool AttributionService::IsInitialized() const {
    return PlatformAttribution::Initialized();
}
