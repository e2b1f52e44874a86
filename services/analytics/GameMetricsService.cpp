/*
 * Maps analytics records to the game-metrics SDK: custom events become design event ids, purchases
 * become business events with whole-number amounts, and ad revenue becomes an ad-shown event with
 * a numeric format code. The static helpers do the conversions and depend on their arguments
 * alone, so they can be used without a service object.
 */
#include "services/analytics/GameMetricsService.h"

#include <cmath>
#include <set>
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
    // Reached by Unknown and by values outside the enumeration, since the switch has no default.
    throw std::out_of_range("adType");
}

void GameMetricsService::LogEvent(const EventData& data) {
    std::string id = eng::ToLowerAscii(data.EventName());
    // "Level_Up" with "Hard" becomes "level_up:Hard"; the value keeps its case.
    if (!data.ParamValue().empty()) id += ":" + data.ParamValue();
    sdk::Sdk::GameMetrics().DesignEvent(id);
}

int GameMetricsService::MinorUnitDigits(const std::string& currency) {
    static const std::set<std::string, std::less<>> none = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY",
                                                            "KMF", "KRW", "PYG", "RWF", "UGX", "UYI",
                                                            "VND", "VUV", "XAF", "XOF", "XPF"};
    static const std::set<std::string, std::less<>> three = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};
    // The lookup is case-sensitive, so codes must be in upper case: "KRW" gives 0, but "krw" falls
    // through to 2.
    if (none.contains(currency)) return 0;
    if (three.contains(currency)) return 3;
    return 2;
}

int64_t GameMetricsService::ToMinorUnits(const eng::Decimal& amount, const std::string& currency) {
    const double scale = std::pow(10.0, MinorUnitDigits(currency));
    // Rounding matters because the product of doubles can land just below the whole number: 0.29
    // USD times 100 is slightly under 29, which truncation would turn into 28. With three digits,
    // 1.5 KWD gives 1500.
    return std::llround(amount.ToDouble() * scale);
}

void GameMetricsService::LogIAPEvent(const IAPEventData& data) {
    sdk::Sdk::GameMetrics().BusinessEvent(data.Currency(), ToMinorUnits(data.Revenue(), data.Currency()),
                                          sdk::ProductTypeName(data.Product().type), data.ProductId(),
                                          data.StoreKey(), data.Attributes(), false);
}

void GameMetricsService::LogAdRevenue(const AdRevenueData& data) {
    sdk::Properties fields = {{"currency", data.CurrencyCode()}, {"revenue", data.Revenue()}};
    if (!data.Precision().empty()) fields["estimated"] = data.Precision();
    // Throws for an ad type without a code, before the SDK is called, so such revenue is not sent
    // and the exception goes to the caller.
    int code = ConvertToGameMetricsAdType(data.AdType());
    sdk::Sdk::GameMetrics().AdShown(code, data.Platform(), data.NetworkName(), fields, false);
}

bool GameMetricsService::IsInitialized() const {
    return PlatformGameMetrics::Initialized();
}
