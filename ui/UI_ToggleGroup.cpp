/*
 * Holds a set of toggles to a single choice. Each registered toggle reports through
 * OnToggledWithSender; OnToggleValueChanged then silently switches the others off, records the
 * sender and raises the group's own events. _isInitializing is set while the group itself changes
 * toggles, so reports arriving meanwhile are ignored. Toggles are held weakly, so an entry can
 * yield null.
 */
#include "ui/UI_ToggleGroup.h"

#include "engine/core/GameObject.h"
#include "ui/UI_Toggle.h"

bool UI_ToggleGroup::Initialize() {
    if (!UI::Initialize()) return false;
    _toggles.clear();
    _activeToggle.Reset();
    for (UI_Toggle* toggle : GetGameObject()->GetComponentsInChildren<UI_Toggle>(true))
        RegisterToggle(toggle);
    const int index = DefaultIndex();
    // An index outside the list, such as -1, keeps the choice found during registration.
    if (!_toggles.empty() && index >= 0 && index < int(_toggles.size()))
        SetActiveToggle(_toggles[size_t(index)].Get(), false);
    return true;
}

int UI_ToggleGroup::IndexOf(const UI_Toggle* toggle) const {
    for (size_t i = 0; i < _toggles.size(); ++i)
        if (_toggles[i].Get() == toggle) return int(i);
    return -1;
}

void UI_ToggleGroup::RegisterToggle(UI_Toggle* toggle) {
    if (!toggle || IndexOf(toggle) >= 0) return;
    _toggles.emplace_back(toggle);
    // After the list is cleared in Initialize, IndexOf cannot tell that a toggle is already
    // subscribed; removing first prevents double reports.
    toggle->OnToggledWithSender.Remove(this, &UI_ToggleGroup::OnToggleValueChanged);
    toggle->OnToggledWithSender.Add(this, &UI_ToggleGroup::OnToggleValueChanged);
    if (!toggle->IsOn()) return;
    // The first toggle registered as on wins; later ones are switched off silently.
    if (ActiveToggle())
        toggle->SetSilently(false);
    else
        _activeToggle = toggle;
}

void UI_ToggleGroup::UnregisterToggle(UI_Toggle* toggle) {
    if (!toggle) return;
    toggle->OnToggledWithSender.Remove(this, &UI_ToggleGroup::OnToggleValueChanged);
    int index = IndexOf(toggle);
    if (index >= 0) _toggles.erase(_toggles.begin() + index);
    if (_activeToggle.Get() == toggle) _activeToggle.Reset();
}

void UI_ToggleGroup::SetActiveToggle(UI_Toggle* toggle, bool notify) {
    if (!toggle || IndexOf(toggle) < 0) return;
    _isInitializing = true;
    for (const auto& ref : _toggles) {
        UI_Toggle* t = ref.Get();
        if (!t) continue;
        const bool wanted = t == toggle;
        // Toggles already in the wanted state are skipped, so their look is not refreshed
        // needlessly.
        if (t->IsOn() != wanted) t->SetSilently(wanted);
    }
    _activeToggle = toggle;
    _isInitializing = false;
    if (notify) {
        OnToggleChanged.Raise(toggle);
        // Read after the first event, so a handler that switches the choice there is reflected in
        // this index.
        OnIndexChanged.Raise(ActiveIndex());
    }
}

void UI_ToggleGroup::SetActiveIndex(int index, bool notify) {
    Initialize();
    if (index < 0 || index >= int(_toggles.size())) return;
    SetActiveToggle(_toggles[size_t(index)].Get(), notify);
}

void UI_ToggleGroup::ClearSelection() {
    if (!AllowSwitchOff()) return;
    _isInitializing = true;
    if (UI_Toggle* active = ActiveToggle()) active->SetSilently(false);
    _activeToggle.Reset();
    _isInitializing = false;
    OnToggleChanged.Raise(nullptr);
    OnIndexChanged.Raise(-1);
}

int UI_ToggleGroup::ActiveIndex() const {
    UI_Toggle* active = ActiveToggle();
    return active ? IndexOf(active) : -1;
}

std::vector<UI_Toggle*> UI_ToggleGroup::Toggles() const {
    std::vector<UI_Toggle*> out;
    // Null entries are kept so positions match the indices SetActiveIndex takes.
    for (const auto& ref : _toggles)
        out.push_back(ref.Get());
    return out;
}

void UI_ToggleGroup::OnToggleValueChanged(UI_Toggle* sender, bool isOn) {
    if (_isInitializing || !sender || IndexOf(sender) < 0) return;
    if (isOn) {
        _isInitializing = true;
        for (const auto& ref : _toggles) {
            UI_Toggle* t = ref.Get();
            if (t && t != sender && t->IsOn()) t->SetSilently(false);
        }
        _activeToggle = sender;
        _isInitializing = false;
        OnToggleChanged.Raise(sender);
        OnIndexChanged.Raise(ActiveIndex());
        return;
    }
    // Only the active toggle going off matters to the group.
    if (sender != ActiveToggle()) return;
    if (AllowSwitchOff()) {
        _activeToggle.Reset();
        OnToggleChanged.Raise(nullptr);
        OnIndexChanged.Raise(-1);
        return;
    }
    // With switching off disallowed, the toggle is put back on without group events. SetIsOn draws
    // after its events, so a click on the active toggle ends with the on sprite.
    _isInitializing = true;
    sender->SetSilently(true);
    _isInitializing = false;
}

void UI_ToggleGroup::OnDestroy() {
    // Toggles can outlive the group and must not call back into it.
    for (const auto& ref : _toggles)
        if (UI_Toggle* t = ref.Get())
            t->OnToggledWithSender.Remove(this, &UI_ToggleGroup::OnToggleValueChanged);
    _toggles.clear();
    _activeToggle.Reset();
    OnToggleChanged.Clear();
    OnIndexChanged.Clear();
}
