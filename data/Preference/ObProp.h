#pragma once
/// A watched value inside a preference object: change events, a visual value for counters on screen, a mark
/// on its preference file when it changes, and suspended notifications for batches of changes.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "data/Preference/PreferenceObjectBase.h"
#include "engine/base/Json.h"
#include "engine/core/Event.h"

namespace Halvmark::Preference {

/// T is a value type with equality and ordering; its zero value (T{}) as a maximum means "none". In JSON the
/// value is the object {"Value": value}.
template <class T> class ObProp {
public:
    /// Ends the suspension it was made for when it is dropped (once, also when moved from).
    class NotificationSuspension {
    public:
        explicit NotificationSuspension(ObProp& property) : _property(&property) {}
        ~NotificationSuspension() { Dispose(); }
        NotificationSuspension(NotificationSuspension&& other) noexcept
            : _property(std::exchange(other._property, nullptr)) {}
        NotificationSuspension& operator=(NotificationSuspension&&) = delete;
        NotificationSuspension(const NotificationSuspension&) = delete;
        NotificationSuspension& operator=(const NotificationSuspension&) = delete;

        void Dispose() {
            if (_property) std::exchange(_property, nullptr)->EndSuspension();
        }

    private:
        ObProp* _property;
    };

    explicit ObProp(T initialValue) : _value(initialValue), _visualValue(initialValue) {}
    /// The parent's file is marked for saving whenever the value changes.
    ObProp(T initialValue, PreferenceObjectBase* parent)
        : _value(initialValue), _visualValue(initialValue), _parent(parent) {}

    T Value() const { return _value; }
    /// Stores the value (no higher than the maximum, when one is set) and notifies, or only queues the value
    /// while notifications are suspended.
    void SetValue(T value) {
        if (_maxValue != T{} && _maxValue < value) value = _maxValue;
        const T previous = _value;
        _value = value;
        if (!_isSuspended) {
            Notify(previous, _value);
            return;
        }
        if (!_suspendedUpdates) _suspendedUpdates.emplace();
        _suspendedUpdates->push_back(_value);
    }

    T VisualValue() const { return _visualValue; }
    void SetVisualValue(T value) {
        if (value == _visualValue) return;
        _visualValue = value;
        _onVisualValueChanged.Raise(_visualValue);
    }
    /// The visual value catches up with the value; always raises OnVisualValueChanged.
    void VisualValueSync() {
        _visualValue = Value();
        _onVisualValueChanged.Raise(_visualValue);
    }

    /// Later writes are clamped to it; zero removes it. The current value stays as it is.
    void SetMaxValue(T maxValue) { _maxValue = maxValue; }

    /// Until the handle is dropped, writes raise nothing and queue their values; then one notification runs
    /// from the value at the start of the suspension to the last value written.
    [[nodiscard]] NotificationSuspension SuspendNotifications() {
        if (!_isSuspended) _valueAtSuspension = _value;
        _isSuspended = true;
        return NotificationSuspension(*this);
    }
    bool IsSuspended() const { return _isSuspended; }
    /// Values written during the current suspension (none before the first suspended write).
    size_t SuspendedUpdateCount() const { return _suspendedUpdates ? _suspendedUpdates->size() : 0; }

    /// Runs the action with notifications suspended; the suspension ends also when the action throws, and
    /// the exception passes on.
    void BatchUpdate(const std::function<void(ObProp&)>& updateAction) {
        NotificationSuspension suspension = SuspendNotifications();
        updateAction(*this);
    }

    /// A parent given after the value was read back (reading restores none).
    void SetParent(PreferenceObjectBase* parent) { _parent = parent; }
    PreferenceObjectBase* Parent() const { return _parent; }

    eng::Event<T>& OnValueChanged() { return _onValueChanged; }
    eng::Event<T>& OnValueDecreased() { return _onValueDecreased; }
    eng::Event<T>& OnValueIncreased() { return _onValueIncreased; }
    eng::Event<T>& OnVisualValueChanged() { return _onVisualValueChanged; }

    friend void to_json(eng::Json& json, const ObProp& property) {
        json = eng::Json{{"Value", property._value}};
    }
    /// Value and visual value from "Value", without events; no parent.
    friend void from_json(const eng::Json& json, ObProp& property) {
        const T value = json.at("Value").template get<T>();
        property._value = value;
        property._visualValue = value;
        property._parent = nullptr;
    }

private:
    void Notify(T previous, T current) {
        if (previous == current) return;
        if (current < previous)
            _onValueDecreased.Raise(current);
        else
            _onValueIncreased.Raise(current);
        _onValueChanged.Raise(current);
        if (_parent) _parent->OnChanged();
    }

    void EndSuspension() {
        _isSuspended = false;
        if (!_suspendedUpdates || _suspendedUpdates->empty()) return;
        const T last = _suspendedUpdates->back();
        _suspendedUpdates->clear();
        Notify(_valueAtSuspension, last);
    }

    T _value{};
    T _visualValue{};
    T _maxValue{};
    bool _isSuspended = false;
    T _valueAtSuspension{};
    std::optional<std::deque<T>> _suspendedUpdates;
    PreferenceObjectBase* _parent = nullptr;
    eng::Event<T> _onValueChanged;
    eng::Event<T> _onValueDecreased;
    eng::Event<T> _onValueIncreased;
    eng::Event<T> _onVisualValueChanged;
};

} // namespace Halvmark::Preference
