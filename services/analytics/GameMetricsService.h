#pragma once
/// The game-metrics SDK as an analytics service: design, business and ad events.
#include <cstdint>
#include <string>

#include "engine/base/Decimal.h"
#include "services/analytics/IAnalyticsService.h"

class GameMetricsService final : public IAnalyticsService {
public:
    static constexpr int BANNER_CODE = 6;
    static constexpr int INTERSTITIAL_CODE = 4;
    static constexpr int REWARDED_VIDEO_CODE = 2;
    static constexpr int APP_OPEN_CODE = 7;

    /// The SDK's ad-type code of a format; any other value throws std::out_of_range ("adType").
    static int ConvertToGameMetricsAdType(AdvertisementType adType);
    /// Decimal digits of the currency's minor unit (ISO 4217): 0 for KRW or JPY, 3 for KWD, else 2.
    static int MinorUnitDigits(const std::string& currency);
    /// The amount in the currency's minor units, rounded to the nearest.
    static int64_t ToMinorUnits(const eng::Decimal& amount, const std::string& currency);

    /// A design event: the lower-case name, followed by ":" and the value when there is one.
    void LogEvent(const EventData& data) override;
    /// A business event: the price paid in its currency's minor units, the product type's name, product id,
    /// store key and attributes.
    void LogIAPEvent(const IAPEventData& data) override;
    void LogAdRevenue(const AdRevenueData& data) override;
    bool IsInitialized() const override;
    AnalysisType Type() const override { return AnalysisType::GameMetrics; }
};
