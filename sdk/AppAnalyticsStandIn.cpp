/*
 * Keeps the service's state in memory and writes its calls to the recorder. A call consults the
 * throw switch before it changes or records anything. The dependency check picks its scripted
 * outcome at once but hands it over through the delayed delivery, and the app handle appears only
 * there. Event logging depends on the collection flag alone, not on the app handle.
 */
#include "sdk/AppAnalyticsStandIn.h"

namespace sdk {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::Missing:
        return "Missing";
    case DependencyStatus::Outdated:
        return "Outdated";
    case DependencyStatus::Disabled:
        break;
    }
    // Disabled breaks out to here, so a value outside the enum also reads "Disabled".
    return "Disabled";
}

AppAnalyticsStandIn::AppAnalyticsStandIn(eng::MainThreadQueue& queue) : _delivery(queue) {}

void AppAnalyticsStandIn::CheckDependencies(
    std::function<void(const eng::Result<DependencyStatus>&)> continuation) {
    _throw.Check("CheckDependencies");
    _recorder.Record("check_dependencies");
    // Taken during the call, so overlapping checks use up the script in call order even when their
    // delays differ.
    CheckOutcome outcome = _checkScript.Take();
    // The request stays recorded, but the continuation is never called.
    if (outcome.kind == CheckOutcome::Kind::Never) return;
    // Capturing `this` works because _delivery is a member: destroying this object drops the
    // pending callback.
    _delivery.After(outcome.delay, [this, outcome, continuation = std::move(continuation)] {
        if (outcome.kind == CheckOutcome::Kind::CheckFails) {
            _recorder.Record("dependencies_check_failed");
            if (continuation) continuation(eng::Fail("dependency check failed"));
            return;
        }
        // Set before the continuation runs, so that it can already use App(). A later check with
        // another status leaves the handle in place.
        if (outcome.status == DependencyStatus::Available && !_app) _app = AnalyticsApp{"[DEFAULT]"};
        _recorder.Record("dependencies_checked", {}, {{"status", DependencyStatusName(outcome.status)}});
        if (continuation) continuation(outcome.status);
    });
}

const AnalyticsApp* AppAnalyticsStandIn::App() const {
    _throw.Check("DefaultApp");
    return _app ? &*_app : nullptr;
}

void AppAnalyticsStandIn::SetCollectionEnabled(bool enabled) {
    _throw.Check("SetCollectionEnabled");
    _analytics = enabled;
    _recorder.Record("set_collection", {}, {{"enabled", enabled}});
}

void AppAnalyticsStandIn::SetCrashReportsEnabled(bool enabled) {
    _throw.Check("SetCrashReportsEnabled");
    _crash = enabled;
    _recorder.Record("set_crash_reports", {}, {{"enabled", enabled}});
}

void AppAnalyticsStandIn::SetUncaughtExceptionsFatal(bool fatal) {
    _throw.Check("SetUncaughtExceptionsFatal");
    _fatal = fatal;
    _recorder.Record("set_uncaught_exceptions_fatal", {}, {{"fatal", fatal}});
}

void AppAnalyticsStandIn::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void AppAnalyticsStandIn::LogEvent(const std::string& name,
                                   const std::vector<AnalyticsParameter>& parameters) {
    _throw.Check("LogEvent");
    // The throw switch comes first, so it is consulted even while collection is off; a dropped
    // event leaves no record.
    if (!_analytics) return;
    Properties props = NoProperties();
    // A parameter name given twice keeps its last value.
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { props[p.name] = v; }, p.value);
    _recorder.Record("log_event", name, std::move(props));
}

} // namespace sdk
