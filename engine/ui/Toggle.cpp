/*
 * Flips between on and off by click or by code, and shows its graphic while on. Changes go through
 * Set, which lets an active group veto a switch-off and turn the other toggles off; the group
 * alone writes _isOn directly.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(this);
    _group = group;
    // An inactive toggle only remembers its group; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.Get()) g->Register(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    bool was = _isOn;
    _isOn = on;
    ToggleGroup* group = _group.Get();
    // _isOn is already false here during a switch-off, so AnyTogglesOn answers for the other
    // toggles.
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // In a group that must keep one on, the last one on stays on.
        if (_isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            _isOn = true;
            group->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // A refused switch-off has put _isOn back to true, equal to was, so no event goes out.
    if (notify && _isOn != was) _onValueChanged.Raise(_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetRendererAlpha(_isOn ? 1.0f : 0.0f);
}

} // namespace eng
