#pragma once
/// The event-analytics service as the game calls it: start, distinct id, automatic events, super properties
/// and tracking of named events with ordered properties.
#include "sdk/Properties.h"

#include <functional>
#include <string>

namespace sdk {

class IEventAnalytics {
public:
    virtual ~IEventAnalytics() = default;

    /// Starts at once with the application id and the receiver address.
    virtual void Start(const std::string& appId, const std::string& serverUrl) = 0;
    virtual bool IsStarted() const = 0;
    /// The device's id in the service, the same across runs ("" before the start).
    virtual std::string DistinctId() const = 0;
    /// Tracks the service's own install, start and end events from now on.
    virtual void EnableAutomaticEvents() = 0;
    /// Adds to (or replaces keys of) the properties every event carries; kept across runs.
    virtual void SetSuperProperties(const Properties& properties) = 0;
    /// Asked for more properties at each event; its keys win over the super properties.
    virtual void SetDynamicSuperProperties(std::function<Properties()> provider) = 0;
    /// Tracks the event only the first time it is tracked on this device.
    virtual void TrackFirst(const std::string& eventName, const Properties& properties = NoProperties()) = 0;
    /// The event's own properties come first and win over dynamic and super properties.
    virtual void Track(const std::string& eventName, const Properties& properties) = 0;
};

} // namespace sdk
