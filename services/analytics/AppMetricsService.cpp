/*
 * Translates each analytics record into one named event of the app-analytics SDK. Custom events
 * take their name from the record, while purchases and ad revenue use fixed names and carry their
 * details as parameters. No state is held between calls, and the methods do not check for
 * themselves that the SDK has started, so the caller asks IsInitialized first.
 */
#include "services/analytics/AppMetricsService.h"

#include "engine/base/Utf8.h"
#include "sdk/Sdk.h"
#include "services/platform/PlatformAppMetrics.h"

void AppMetricsService::LogEvent(const EventData& data) {
    std::string name = eng::ToLowerAscii(data.EventName());
    if (data.ParamValue().empty()) {
        sdk::Sdk::AppAnalytics().LogEvent(name);
        return;
    }
    // The lowered name serves as event name and as parameter key, while the value keeps its case:
    // "Level_Up" with "Hard" is sent as level_up with level_up = "Hard". The record's attributes
    // are not sent.
    sdk::Sdk::AppAnalytics().LogEvent(name, {{name, data.ParamValue()}});
}

void AppMetricsService::LogIAPEvent(const IAPEventData& data) {
    sdk::Sdk::AppAnalytics().LogEvent(IAP_EVENT,
                                      {{sdk::IAppAnalytics::PARAMETER_AD_PLATFORM, data.StoreKey()},
                                       {sdk::IAppAnalytics::PARAMETER_ITEM_NAME, data.ProductId()},
                                       {"value", data.Revenue().ToDouble()},
                                       {"currency", data.Currency()}});
}

void AppMetricsService::LogAdRevenue(const AdRevenueData& data) {
    std::string adType = AdvertisementTypeName(data.AdType());
    // The precision label alone selects the parameter set. Without one, the network, ad unit and
    // format go along; with one, those three are left out and the label is sent as "estimated".
    if (data.Precision().empty()) {
        sdk::Sdk::AppAnalytics().LogEvent(AD_EVENT, {{"ad_type", adType},
                                                     {"ad_platform", data.Platform()},
                                                     {"ad_source", data.NetworkName()},
                                                     {"ad_unit_name", data.AdUnitId()},
                                                     {"ad_format", data.AdFormat()},
                                                     {"value", data.Revenue()},
                                                     {"currency", data.CurrencyCode()}});
        return;
    }
    sdk::Sdk::AppAnalytics().LogEvent(AD_EVENT, {{"ad_impression", adType},
                                                 {"ad_platform", data.Platform()},
                                                 {"value", data.Revenue()},
                                                 {"estimated", data.Precision()},
                                                 {"currency", data.CurrencyCode()}});
}

bool AppMetricsService::IsInitialized() const {
    return PlatformAppMetrics::Initialized();
}
