/*
 * Turns the interactable flag, the alpha groups above and a held press into one of three states,
 * and tints the target graphic to match. Setters and pointer handlers change their own field and
 * then call ApplyState, which does nothing while the state equals the last one applied. Setters
 * that change how a state looks, or where it shows, clear _hasApplied first to force a new tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    if (!on) _pressed = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    // The groups' answer is cached until HierarchyRevision moves, so a change in a group is seen
    // here only if it moves that revision too.
    if (_groupsRevision != HierarchyRevision()) {
        _groupsAllow = CanvasGroup::AllowsInteraction(GetGameObject());
        _groupsRevision = HierarchyRevision();
    }
    return _groupsAllow;
}

void Selectable::SetTransition(Transition t) {
    _transition = t;
    _hasApplied = false;
    // Without a transition ApplyState stops before it reaches the graphic, so the last tint has to
    // be cleared here.
    if (t == Transition::None)
        if (Graphic* g = TargetGraphic()) g->SetRendererColor(Color::White());
    ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    _hasApplied = false;
    ApplyState();
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Later states go to the new graphic only; the old one would keep its last tint.
    if (Graphic* old = TargetGraphic(); old && old != graphic) old->SetRendererColor(Color::White());
    _targetGraphic = graphic;
    _hasApplied = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    _pressed = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    _pressed = false;
    ApplyState();
}

void Selectable::OnDisable() {
    _pressed = false;
    ApplyState();
}

void Selectable::Update() {
    // Alpha groups above can change interactivity without telling this selectable.
    if (CurrentState() != _applied) ApplyState();
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return _pressed ? State::Pressed : State::Normal;
}

void Selectable::ApplyState() {
    State state = CurrentState();
    if (_hasApplied && state == _applied) return;
    _applied = state;
    _hasApplied = true;
    // The state is recorded even when nothing is tinted; otherwise Update would call ApplyState
    // again each frame.
    if (_transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color c = state == State::Disabled  ? _colors.disabled
              : state == State::Pressed ? _colors.pressed
                                        : _colors.normal;
    float m = _colors.colorMultiplier;
    // Channels are capped at 1: 0.784 with a multiplier of 2 gives 1, not 1.568. Alpha is
    // multiplied as well.
    g->SetRendererColor(
        {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)});
}

} // namespace eng
