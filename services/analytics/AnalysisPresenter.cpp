/*
 * Passes each analytics report to the services while keeping them independent of one another.
 * Custom events go only to the services named by their type flags, through a map by type;
 * purchases and ad revenue go to each service in the list. A service that is not initialized is
 * skipped with a warning, and one that throws is logged as an error, so the loop goes on to the
 * next.
 */
#include "services/analytics/AnalysisPresenter.h"

#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"

namespace {

// Rethrowing is the way to reach the object behind an exception_ptr. The text is copied into a
// string before the exception is released, and anything not derived from std::exception gives
// "unknown error".
std::string Message(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

} // namespace

AnalysisPresenter::AnalysisPresenter(std::vector<std::shared_ptr<IAnalyticsService>> services)
    : _services(std::move(services)) {
    for (const auto& service : _services) {
        // Null entries stay in the list and are only left out of the map, which is why the loops
        // over the list test for null again.
        if (!service) continue;
        // emplace does not overwrite, so its false result means the type is taken. Throwing here
        // keeps the map at one service per type.
        if (!_serviceMap.emplace(service->Type(), service).second)
            throw std::invalid_argument(std::string("two analytics services of type ") +
                                        AnalysisTypeName(service->Type()));
    }
}

void AnalysisPresenter::LogEvent(const EventData& data, AnalysisType analysisType) {
    if (analysisType == AnalysisType::Unknown) return;
    for (AnalysisType flag : GetAnalysisTypeFlags(analysisType)) {
        auto it = _serviceMap.find(flag);
        // A requested type without a service is passed over with no message.
        if (it == _serviceMap.end()) continue;
        IAnalyticsService& service = *it->second;
        try {
            // Asked inside the try, so a service that throws from this check is handled like one
            // that fails to log.
            if (!service.IsInitialized()) {
                eng::Log::WarningF("[Analysis] {} 서비스가 초기화되지 않았습니다. 이벤트: {}",
                                   AnalysisTypeName(flag), data.EventName());
                continue;
            }
            service.LogEvent(data);
        } catch (...) {
            eng::Log::ErrorF("[Analysis] 이벤트 로깅 실패: {}, 서비스: {}, 오류: {}", data.EventName(),
                             AnalysisTypeName(flag), Message(std::current_exception()));
        }
    }
}

void AnalysisPresenter::LogIAPEvent(const IAPEventData& data) {
    for (const auto& service : _services) {
        if (!service) continue;
        // Taken before the try because both the warning and the catch block use it.
        const char* type = AnalysisTypeName(service->Type());
        try {
            if (!service->IsInitialized()) {
                eng::Log::WarningF("[Analysis] {} 서비스가 초기화되지 않았습니다. IAP 이벤트: {}", type,
                                   data.ProductId());
                continue;
            }
            service->LogIAPEvent(data);
        } catch (...) {
            eng::Log::ErrorF("[Analysis] IAP 이벤트 로깅 실패: {}, 서비스: {}, 오류: {}", data.ProductId(),
                             type, Message(std::current_exception()));
        }
    }
}

// The advertisement type in the data does not choose the receivers; with three ready services and
// the first one throwing, the other two still get the record.
void AnalysisPresenter::LogAdRevenue(const AdRevenueData& data) {
    for (const auto& service : _services) {
        if (!service) continue;
        const char* type = AnalysisTypeName(service->Type());
        try {
            if (!service->IsInitialized()) {
                eng::Log::WarningF("[Analysis] {} 서비스가 초기화되지 않았습니다. 광고 수익 이벤트: {}", type,
                                   data.Platform());
                continue;
            }
            service->LogAdRevenue(data);
        } catch (...) {
            eng::Log::ErrorF("[Analysis] 광고 수익 로깅 실패: {}, 서비스: {}, 오류: {}", data.Platform(),
                             type, Message(std::current_exception()));
        }
    }
}
