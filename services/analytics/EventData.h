#pragma once
/// One custom analytics event: its name, an optional single value and extra attributes.
#include <string>

#include "sdk/Properties.h"

/// Read-only; made by its Builder. Attributes is always an object (possibly empty).
class EventData {
public:
    class Builder;

    const std::string& EventName() const { return _eventName; }
    const std::string& ParamValue() const { return _paramValue; }
    const sdk::Properties& Attributes() const { return _attributes; }

private:
    EventData() = default;
    std::string _eventName;
    std::string _paramValue;
    sdk::Properties _attributes = sdk::NoProperties();
};

class EventData::Builder {
public:
    explicit Builder(std::string eventName) : EventName(std::move(eventName)) {}

    Builder& SetParamValue(std::string paramValue);
    /// A JSON null stands for no map.
    Builder& SetAttributes(sdk::Properties attributes);
    /// Creates the map when there is none; a key added again keeps the later value.
    Builder& AddAttribute(const std::string& key, sdk::Properties value);
    /// Copies the fields; the attributes are copied too (a new empty map when there is none), so later
    /// changes to the builder leave the record alone.
    EventData Build() const;

    std::string EventName;
    std::string ParamValue;
    sdk::Properties Attributes = sdk::NoProperties();
};
