/*
 * Replaces the analytics service with three switches, an optional app handle and a script of check
 * outcomes. Outcomes have to be queued through CheckScript before CheckDependencies is called,
 * because that call takes its outcome immediately. The getters and the recorder show afterwards
 * what the calls did.
 */
#pragma once
/// The app-analytics stand-in: records every call to "analytics/app_analytics.jsonl" and a recorder.
#include "sdk/AppAnalytics.h"
#include "sdk/CallRecorder.h"
#include "sdk/Delivery.h"
#include "sdk/Script.h"

#include <cstdint>
#include <optional>

namespace sdk {

/// The dependency check answers Available on a later frame unless scripted. Events are dropped while
/// analytics collection is off. Main thread only.
class AppAnalyticsStandIn final : public IAppAnalytics {
public:
    struct CheckOutcome {
        // Answer passes on `status`, CheckFails passes an error and ignores `status`, and Never
        // leaves the continuation uncalled.
        enum class Kind : uint8_t { Answer, CheckFails, Never };
        Kind kind = Kind::Answer;
        DependencyStatus status = DependencyStatus::Available;
        Delay delay;
    };

    static constexpr const char* FILE_NAME = "app_analytics.jsonl";

    explicit AppAnalyticsStandIn(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());

    void CheckDependencies(std::function<void(const eng::Result<DependencyStatus>&)> continuation) override;
    const AnalyticsApp* App() const override;
    void SetCollectionEnabled(bool enabled) override;
    void SetCrashReportsEnabled(bool enabled) override;
    void SetUncaughtExceptionsFatal(bool fatal) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    OutcomeQueue<CheckOutcome>& CheckScript() { return _checkScript; }
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    const CallRecorder& Recorder() const { return _recorder; }
    CallRecorder& Recorder() { return _recorder; }
    bool CollectionEnabled() const { return _analytics; }
    bool CrashReportsEnabled() const { return _crash; }
    bool UncaughtExceptionsFatal() const { return _fatal; }

private:
    // Holds the pending check answers, whose callbacks point back to this object; they are dropped
    // together with it.
    Delivery _delivery;
    CallRecorder _recorder{"[AppAnalytics]", FILE_NAME};
    // Mutable so that the const App() can consult it too.
    mutable ThrowSwitch _throw;
    OutcomeQueue<CheckOutcome> _checkScript;
    // Empty until a check delivers Available, and not reset afterwards.
    std::optional<AnalyticsApp> _app;
    // Decides whether LogEvent records; the two flags below are only stored and reported.
    bool _analytics = true;
    bool _crash = true;
    bool _fatal = false;
};

} // namespace sdk
