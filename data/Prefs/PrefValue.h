#pragma once
/// A saved number the screens watch: the saved value plus a display value that may lag behind it.
#include <type_traits>

#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/PrefData.h"
#include "engine/core/Event.h"
#include "engine/serial/NrbfClass.h"

/// Only the value is saved. Writing the value raises its change events and marks the owning record dirty;
/// the display value changes only when written or synchronised, so counters can show an amount still flying
/// in. T is an integer (compared with its own signedness) or an enumeration (compared by number).
template <class T> class PrefValue {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "PrefValue holds integers or enumerations");

public:
    PrefValue() = default;
    /// No event; the parent may be null (then no record is marked).
    PrefValue(T value, PrefData* parent) : _value(value), _displayValue(value), _parent(parent) {}

    T Value() const { return _value; }
    /// Equal value: nothing. Else OnValueDecreased or OnValueIncreased, then OnValueChanged, then the parent
    /// record is marked dirty. The display value is left alone.
    void SetValue(T value) {
        const T old = _value;
        _value = value;
        if (value == old) return;
        if (Less(value, old))
            OnValueDecreased.Raise(value);
        else
            OnValueIncreased.Raise(value);
        OnValueChanged.Raise(value);
        if (_parent) _parent->OnChanged();
    }

    T DisplayValue() const { return _displayValue; }
    /// Raises OnDisplayValueChanged when the display value changes; never marks the record.
    void SetDisplayValue(T value) {
        const T old = _displayValue;
        _displayValue = value;
        if (value != old) OnDisplayValueChanged.Raise(value);
    }
    /// Shows the value and raises OnDisplayValueChanged, even when nothing changed (forces a redraw).
    void DisplayValueSync() {
        _displayValue = _value;
        OnDisplayValueChanged.Raise(_value);
    }

    PrefData* Parent() const { return _parent; }
    /// After a record was read back: belongs to that record and shows the stored value.
    void Rebind(PrefData* parent) {
        _parent = parent;
        _displayValue = _value;
    }

    eng::Event<T> OnValueChanged;
    eng::Event<T> OnValueDecreased;
    eng::Event<T> OnValueIncreased;
    eng::Event<T> OnDisplayValueChanged;

    static const eng::NrbfClass<PrefValue>& NrbfDescribe() {
        static const auto c = eng::NrbfClass<PrefValue>(eng::NrbfGenericName("Vantrel.Preference.PrefValue`1",
                                                                             {eng::NrbfQualifiedName<T>()}),
                                                        GAME_LIBRARY)
                                  .Field("_value", &PrefValue::_value);
        return c;
    }

private:
    static bool Less(T a, T b) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            return static_cast<U>(a) < static_cast<U>(b);
        } else {
            return a < b;
        }
    }

    T _value{};
    T _displayValue{};
    PrefData* _parent = nullptr;
};
