#include "services/analytics/GameMetricsService.h"

#include <stdexcept>

#include "engine/base/Utf8.h"
#include "sdk/Sdk.h"
#include "services/platform/PlatformGameMetrics.h"

int GameMetricsService::ConvertToGameMetricsAdType(AdvertisementType adType) {
    switch (adType) {
    case AdvertisementType::Banner:
        return BANNER_CODE;
    case AdvertisementType::Interstitial:
        return INTERSTITIAL_CODE;
    case AdvertisementType::Rewarded:
        return REWARDED_VIDEO_CODE;
    case AdvertisementType::AppOpen:
        return APP_OPEN_CODE;
    case AdvertisementType::Unknown:
        break;
    }
    throw std::out_of_range("adType");
}

void GameMetricsService::LogEvent(const EventData& data) {
    std::string id = eng::ToLowerAscii(data.EventName());
    if (!data.ParamValue().empty()) id += ":" + data.ParamValue();
    sdk::Sdk::GameMetrics().DesignEvent(id);
}

void GameMetricsService::LogIAPEvent(const IAPEventData& data) {
    sdk::Sdk::GameMetrics().BusinessEvent("USD", 1, sdk::ProductTypeName(data.Product().type),
                                          data.ProductId(), data.StoreKey(), data.Attributes(), false);
}

void GameMetricsService::LogAdRevenue(const AdRevenueData& data) {
    sdk::Properties fields = {{"currency", data.CurrencyCode()}, {"revenue", data.Revenue()}};
    if (!data.Precision().empty()) fields["estimated"] = data.Precision();
    int code = ConvertToGameMetricsAdType(data.AdType());
    sdk::Sdk::GameMetrics().AdShown(code, data.Platform(), data.NetworkName(), fields, false);
}

bool GameMetricsService::IsInitialized() const {
    return PlatformGameMetrics::Initialized();
}
