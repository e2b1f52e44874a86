/*
 * Collects the parts of a custom event in a builder and copies them into a record that has no
 * setters.
 */
#include "services/analytics/EventData.h"

EventData::Builder& EventData::Builder::SetParamValue(std::string paramValue) {
    ParamValue = std::move(paramValue);
    return *this;
}

EventData::Builder& EventData::Builder::SetAttributes(sdk::Properties attributes) {
    Attributes = std::move(attributes);
    return *this;
}

EventData::Builder& EventData::Builder::AddAttribute(const std::string& key, sdk::Properties value) {
    // SetAttributes may have stored a null or another value that is not a map, so it is replaced
    // before a key is added.
    if (!Attributes.is_object()) Attributes = sdk::NoProperties();
    Attributes[key] = std::move(value);
    return *this;
}

EventData EventData::Builder::Build() const {
    EventData data;
    data._eventName = EventName;
    data._paramValue = ParamValue;
    data._attributes = Attributes.is_object() ? Attributes : sdk::NoProperties();
    return data;
}
