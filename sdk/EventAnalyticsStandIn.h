#pragma once
/// The event-analytics stand-in: tracks into "analytics/event_analytics.jsonl"; its device state lives in the
/// data folder.
#include "engine/base/LifetimeToken.h"
#include "sdk/CallRecorder.h"
#include "sdk/EventAnalytics.h"
#include "sdk/Script.h"

#include <memory>
#include <set>

namespace sdk {

/// The device state file keeps the distinct id, the super properties, the first events already tracked and
/// whether the install event was tracked. Events before the start are dropped with a warning. The automatic
/// events are "device_install" (once per device), "session_start" and "session_end" (when the engine quits).
/// Main thread only.
class EventAnalyticsStandIn final : public IEventAnalytics {
public:
    static constexpr const char* FILE_NAME = "event_analytics.jsonl";
    static constexpr const char* STATE_FILE = "event_analytics_state.json";

    EventAnalyticsStandIn();
    ~EventAnalyticsStandIn() override;
    EventAnalyticsStandIn(const EventAnalyticsStandIn&) = delete;
    EventAnalyticsStandIn& operator=(const EventAnalyticsStandIn&) = delete;

    void Start(const std::string& appId, const std::string& serverUrl) override;
    bool IsStarted() const override { return _started; }
    std::string DistinctId() const override;
    void EnableAutomaticEvents() override;
    void SetSuperProperties(const Properties& properties) override;
    void SetDynamicSuperProperties(std::function<Properties()> provider) override;
    void TrackFirst(const std::string& eventName, const Properties& properties = NoProperties()) override;
    void Track(const std::string& eventName, const Properties& properties) override;

    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    const CallRecorder& Recorder() const { return _recorder; }
    const Properties& SuperProperties() const { return _super; }

private:
    Properties Merge(const Properties& own);
    bool Started(const std::string& eventName) const;
    void LoadState();
    void SaveState() const;
    void TrackAutomatic(const std::string& eventName);

    CallRecorder _recorder{"[EventAnalytics]", FILE_NAME};
    mutable ThrowSwitch _throw;
    bool _started = false;
    bool _autoTrack = false;
    bool _installTracked = false;
    std::string _distinctId;
    Properties _super = NoProperties();
    std::function<Properties()> _dynamic;
    std::set<std::string> _firstEvents;
    eng::LifetimeToken _life;
    bool _quitHooked = false;
};

} // namespace sdk
