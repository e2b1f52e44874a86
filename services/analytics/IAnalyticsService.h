#pragma once
/// One analytics SDK behind the fan-out: custom events, purchases and ad revenue.
#include "services/analytics/AdRevenueData.h"
#include "services/analytics/AnalysisType.h"
#include "services/analytics/EventData.h"
#include "services/analytics/IAPEventData.h"

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const EventData& data) = 0;
    virtual void LogIAPEvent(const IAPEventData& data) = 0;
    virtual void LogAdRevenue(const AdRevenueData& data) = 0;
    /// Whether the SDK has started (asked again at every call).
    virtual bool IsInitialized() const = 0;
    /// One single flag.
    virtual AnalysisType Type() const = 0;
};
