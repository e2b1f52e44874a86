/*
 * Joins an engine button, an event trigger and a scale tween into one pressable element. The
 * chainable setters call Initialize first, so they can be used before anything else has set the
 * button up. Click listeners live on the engine button by identity, and the click effect is simply
 * one of them. Pointer down and up drive the scale tween and, once a hold action is set, a
 * coroutine that repeats it under a cancellation source of its own. Disabling or destroying the
 * button ends both.
 */
#include "ui/UI_Button.h"

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventTrigger.h"
#include "frame/utilities/Styles.h"
#include "ui/UI_Text.h"
#include "ui/UiServices.h"

namespace {

/// The first UI_Text on the object or below it whose objects up to the button are active.
UI_Text* FirstActiveText(const eng::GameObject& go) {
    // Searches depth first: a text deep below the first child wins over one directly on the second
    // child.
    if (UI_Text* t = go.GetComponent<UI_Text>()) return t;
    for (const auto& child : go.Children())
        if (child->ActiveSelf())
            if (UI_Text* t = FirstActiveText(*child)) return t;
    return nullptr;
}

} // namespace

bool UI_Button::Initialize() {
    if (!UI_Image::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _button = go->GetOrAddComponent<eng::Button>();
    if (Transition()) _button->SetTransition(eng::Selectable::Transition::None);
    _contextText = FirstActiveText(*go);
    // Press and release both work from this captured scale: at 2, a press shows 2 * 0.95 = 1.9 and
    // the release returns to 2. A different scale set on the transform later is overwritten by the
    // next press.
    _defaultScale = GetTransform().LocalScale();
    if (Transition()) {
        auto* trigger = go->GetOrAddComponent<eng::EventTrigger>();
        // Drops the entries already on the trigger. The hold and down/up entries survive because
        // their setters run Initialize before adding them.
        trigger->Triggers().clear();
        trigger->Add(eng::PointerEventKind::Down,
                     [this](eng::PointerEventData&) { OnButtonDownTransition(); });
        trigger->Add(eng::PointerEventKind::Up, [this](eng::PointerEventData&) { OnButtonUpTransition(); });
        trigger->Add(eng::PointerEventKind::Click, [this](eng::PointerEventData& data) {
            if (data.button == 1) OnRightClickHandler();
        });
    }
    // SetTabEffect returns early when the value is unchanged, so the flag must be false here for
    // the call to attach the listener.
    _tabEffect = false;
    SetTabEffect(true);
    return true;
}

UI_Button* UI_Button::SetEvent(const void* id, std::function<void()> action) {
    Initialize();
    if (_button) {
        // A second action under the same id replaces the first instead of running beside it.
        _button->OnClick().Remove(id);
        _button->OnClick().Add(id, std::move(action));
    }
    return this;
}

UI_Button* UI_Button::RemoveEvent(const void* id) {
    Initialize();
    if (_button) _button->OnClick().Remove(id);
    return this;
}

UI_Button* UI_Button::RemoveAllEvents() {
    Initialize();
    if (!_button) return this;
    // This also drops the listeners that subclasses attach in their Initialize.
    _button->RemoveAllListeners();
    // The click effect belongs to the button's own setting, not to the listeners callers added.
    if (_tabEffect) _button->OnClick().Add(this, &UI_Button::OnButtonEffect);
    OnRightClick.Clear();
    return this;
}

UI_Button* UI_Button::SetRightClickEvent(const void* id, std::function<void()> action) {
    Initialize();
    OnRightClick.Remove(id);
    OnRightClick.Add(id, std::move(action));
    return this;
}

UI_Button* UI_Button::RemoveRightClickEvent(const void* id) {
    Initialize();
    OnRightClick.Remove(id);
    return this;
}

UI_Button* UI_Button::SetHoldEvent(std::function<void()> action, float holdDelay, float holdInterval) {
    Initialize();
    _holdAction = std::move(action);
    _holdDelay = holdDelay;
    _holdInterval = holdInterval;
    auto* trigger = GetGameObject()->GetOrAddComponent<eng::EventTrigger>();
    trigger->Add(eng::PointerEventKind::Down, [this](eng::PointerEventData&) { OnHoldStart(); });
    trigger->Add(eng::PointerEventKind::Up, [this](eng::PointerEventData&) { CancelHold(); });
    return this;
}

UI_Button* UI_Button::SetDownUpButton() {
    Initialize();
    auto* trigger = GetGameObject()->GetOrAddComponent<eng::EventTrigger>();
    trigger->Add(eng::PointerEventKind::Down, [this](eng::PointerEventData&) { OnButtonDown.Raise(); });
    trigger->Add(eng::PointerEventKind::Up, [this](eng::PointerEventData&) { OnButtonUp.Raise(); });
    return this;
}

UI_Button* UI_Button::SetActive(bool active, bool setColor) {
    Initialize();
    if (_button) _button->SetInteractable(active);
    if (setColor) {
        eng::Color color = active ? eng::Color::White() : Styles::BUTTONCOLOR_DISABLED;
        SetColor(color);
        if (_contextText) _contextText->SetColor(color);
    }
    return this;
}

void UI_Button::SetTabEffect(bool on) {
    if (on == _tabEffect) return;
    _tabEffect = on;
    if (!_button) return;
    _button->OnClick().Remove(this, &UI_Button::OnButtonEffect);
    if (on) _button->OnClick().Add(this, &UI_Button::OnButtonEffect);
}

void UI_Button::OnButtonEffect() {
    UiServices::PlayClick();
}

bool UI_Button::IsInteractable() const {
    return _button && _button->IsInteractable();
}

void UI_Button::OnButtonDownTransition() {
    if (!IsInteractable()) return;
    // A release tween still running would pull the scale back up during the new press.
    _tween.Kill();
    GetTransform().SetLocalScale(_defaultScale * PRESSED_SCALE);
}

void UI_Button::OnButtonUpTransition() {
    if (!IsInteractable()) return;
    _tween.Kill();
    _tween = eng::Tweens::Scale(GetTransform(), _defaultScale, RELEASE_DURATION).SetLink(GetGameObject());
}

void UI_Button::OnRightClickHandler() {
    if (IsInteractable() && OnRightClick.Count() > 0) OnRightClick.Raise();
}

void UI_Button::OnHoldStart() {
    if (!IsInteractable() || !_holdAction) return;
    CancelHold();
    // Linked to the destroy source, so the loop ends when either this hold or the whole button is
    // cancelled.
    _holdCts = std::make_unique<eng::CancellationSource>(
        eng::CancellationSource::CreateLinked({_destroyCts.Token()}));
    eng::CancellationToken token = _holdCts->Token();
    eng::Task<> loop = HoldLoopAsync(token);
    loop.StopOn(token);
    loop.Forget("button hold");
}

// With a delay of 0.5 and an interval of 0.1 the action runs at about 0.5, 0.6 and 0.7 seconds; a
// press shorter than the delay never runs it. Interactability is checked again before each run,
// and losing it ends the loop until the next press.
eng::Task<> UI_Button::HoldLoopAsync(eng::CancellationToken token) {
    co_await eng::Delay(_holdDelay, token);
    while (!token.IsCancellationRequested() && IsInteractable()) {
        if (_holdAction) _holdAction();
        co_await eng::Delay(_holdInterval, token);
    }
}

void UI_Button::CancelHold() {
    // A null source means that no hold is running, so repeated calls are harmless.
    if (!_holdCts) return;
    _holdCts->Cancel();
    _holdCts.reset();
}

void UI_Button::OnDisable() {
    _tween.Kill();
    // A button disabled while pressed must stop repeating by itself, without waiting for a pointer
    // up.
    CancelHold();
}

void UI_Button::OnDestroy() {
    _tween.Kill();
    CancelHold();
    _destroyCts.Cancel();
}
