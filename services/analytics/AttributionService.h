#pragma once
/// The attribution SDK as an analytics service: custom events, purchases and ad revenue.
#include <string>

#include "services/analytics/IAnalyticsService.h"

class AttributionService final : public IAnalyticsService {
public:
    /// The lower-case event name, followed by "_" and the value when there is one.
    static std::string GetFormattedEvent(const std::string& eventName, const std::string& paramValue);

    void LogEvent(const EventData& data) override;
    /// The record's product with its attributes, not restored.
    void LogIAPEvent(const IAPEventData& data) override;
    void LogAdRevenue(const AdRevenueData& data) override;
    bool IsInitialized() const override;
    AnalysisType Type() const override { return AnalysisType::Attribution; }
};
