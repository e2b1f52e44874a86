#pragma once
/// The app-analytics service as the game calls it: dependency check, collection switches, events.
#include "engine/base/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

enum class DependencyStatus : uint8_t { Available, Missing, Outdated, Disabled };
const char* DependencyStatusName(DependencyStatus status);

/// One event parameter: text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

/// The app's handle inside the service, there once the dependency check found everything available.
struct AnalyticsApp {
    std::string name;
};

class IAppAnalytics {
public:
    /// Standard parameter and event names.
    static constexpr const char* PARAMETER_AD_PLATFORM = "platform";
    static constexpr const char* PARAMETER_ITEM_NAME = "product";
    static constexpr const char* EVENT_PURCHASE = "purchase";

    virtual ~IAppAnalytics() = default;

    /// Checks (and where possible repairs) what the service needs; the continuation runs later on the main
    /// thread with the status, or with an error when the check itself failed.
    virtual void
    CheckDependencies(std::function<void(const eng::Result<DependencyStatus>&)> continuation) = 0;
    /// Null until a check reported Available.
    virtual const AnalyticsApp* App() const = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashReportsEnabled(bool enabled) = 0;
    virtual void SetUncaughtExceptionsFatal(bool fatal) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

} // namespace sdk
