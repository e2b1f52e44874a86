#pragma once
/// Routes analytics records to the services: custom events by type flags, purchases and ad revenue to all.
#include <map>
#include <memory>
#include <vector>

#include "services/analytics/IAnalyticsService.h"

/// A service whose SDK has not started is skipped with a warning; an exception inside one service is logged
/// and the others are still served; nothing reaches the caller. Main thread.
class AnalysisPresenter {
public:
    /// Two services of one type throw std::invalid_argument.
    explicit AnalysisPresenter(std::vector<std::shared_ptr<IAnalyticsService>> services);

    /// The services of the flags in `analysisType`, in the order attribution, game metrics, app metrics.
    void LogEvent(const EventData& data, AnalysisType analysisType);
    /// Every service, in creation order.
    void LogIAPEvent(const IAPEventData& data);
    /// Every service, in creation order.
    void LogAdRevenue(const AdRevenueData& data);

    const std::vector<std::shared_ptr<IAnalyticsService>>& Services() const { return _services; }

private:
    std::vector<std::shared_ptr<IAnalyticsService>> _services;
    std::map<AnalysisType, std::shared_ptr<IAnalyticsService>> _serviceMap;
};
