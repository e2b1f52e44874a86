/*
 * Holds an on/off state and shows its sprite. Clicks and SetWithNotify go through SetIsOn, which
 * tells listeners; Set and SetSilently change only state and look.
 */
#include "ui/UI_Toggle.h"

void UI_Toggle::SetIsOn(bool value) {
    // Stored before the events so listeners read the new state; the sprite comes last so it shows
    // whatever state they leave.
    _isOn = value;
    OnToggled.Raise(value);
    OnToggledWithSender.Raise(this, value);
    SetToggleState();
}

void UI_Toggle::OnPointerClick(eng::PointerEventData&) {
    if (_isAnimating) return;
    SetIsOn(!_isOn);
}

void UI_Toggle::Set(bool isOn) {
    Initialize();
    _isOn = isOn;
    SetToggleState();
}

void UI_Toggle::SetSilently(bool isOn) {
    Set(isOn);
}

void UI_Toggle::SetWithNotify(bool isOn) {
    Initialize();
    SetIsOn(isOn);
}

UI_Toggle* UI_Toggle::SetEvent(const void* id, std::function<void(bool)> action) {
    Initialize();
    OnToggled.Remove(id);
    OnToggled.Add(id, std::move(action));
    return this;
}

UI_Toggle* UI_Toggle::RemoveEvent(const void* id) {
    OnToggled.Remove(id);
    return this;
}

void UI_Toggle::ClearEvents() {
    OnToggled.Clear();
    OnToggledWithSender.Clear();
}

void UI_Toggle::SetToggleState() {
    SetSprite(_isOn ? _toggleOn : _toggleOff);
}

// Only stores the sprites; they appear at the next SetToggleState.
void UI_Toggle::SetSprites(std::shared_ptr<const eng::Sprite> on, std::shared_ptr<const eng::Sprite> off) {
    _toggleOn = std::move(on);
    _toggleOff = std::move(off);
}

void UI_Toggle::OnDestroy() {
    _sequence.Kill();
}
