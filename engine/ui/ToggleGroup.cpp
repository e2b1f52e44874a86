/*
 * Holds weak references to its enabled toggles and turns the others off when one reports that it
 * came on. Toggles add and remove themselves, and entries whose toggle is gone are skipped.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

// SetGroup and OnEnable can both register the same toggle, so duplicates are dropped.
void ToggleGroup::Register(Toggle* toggle) {
    WeakRef<Toggle> ref(toggle);
    if (std::find(_toggles.begin(), _toggles.end(), ref) == _toggles.end()) _toggles.push_back(ref);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase(_toggles, WeakRef<Toggle>(toggle));
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& ref : _toggles)
        if (Toggle* t = ref.Get(); t && t->IsOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : _toggles)
        if (Toggle* t = ref.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Listeners may add or remove toggles while this runs, so it walks a copy.
    for (const auto& ref : std::vector<WeakRef<Toggle>>(_toggles)) {
        Toggle* t = ref.Get();
        if (!t || t == toggle || !t->IsOn()) continue;
        // Off directly: going through the group's rules again would turn it back on.
        t->_isOn = false;
        t->ShowGraphic();
        if (notify) t->_onValueChanged.Raise(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = _allowSwitchOff;
    // Otherwise the last toggle on would refuse to go off. Listeners raised in the loop see the
    // lifted flag too.
    _allowSwitchOff = true;
    for (const auto& ref : std::vector<WeakRef<Toggle>>(_toggles))
        if (Toggle* t = ref.Get()) t->Set(false, notify);
    _allowSwitchOff = allow;
}

} // namespace eng
