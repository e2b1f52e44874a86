#pragma once
/// The app-analytics SDK as an analytics service: named events with text and number parameters.
#include "services/analytics/IAnalyticsService.h"

/// Event names are sent in lower case.
class AppMetricsService final : public IAnalyticsService {
public:
    static constexpr const char* IAP_EVENT = "in_app_purchase";
    static constexpr const char* AD_EVENT = "ad_impression";

    /// Without a value the event alone; else one text parameter named like the event, holding the value.
    void LogEvent(const EventData& data) override;
    /// "in_app_purchase" with the store key and product id under the SDK's standard names, then "value" (the
    /// price paid) and "currency".
    void LogIAPEvent(const IAPEventData& data) override;
    /// "ad_impression": seven parameters, or five when the revenue carries a precision label.
    void LogAdRevenue(const AdRevenueData& data) override;
    bool IsInitialized() const override;
    AnalysisType Type() const override { return AnalysisType::AppMetrics; }
};
