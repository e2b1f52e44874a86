#pragma once
/// A pressable screen element: shrinks while pressed and springs back, plays the click effect, and offers
/// click listeners by identity, a repeat while held, pointer down and up events and a right click.
#include <functional>
#include <memory>

#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/core/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "ui/UI_Image.h"

class UI_Text;

class UI_Button : public UI_Image {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Button";
    /// Scale while pressed, relative to the scale at initialisation.
    static constexpr float PRESSED_SCALE = 0.95f;
    static constexpr float RELEASE_DURATION = 0.1f;

    bool Initialize() override;

    /// Attaches a click listener under its identity, removing it first, so it is never attached twice.
    template <class C> UI_Button* SetEvent(C* owner, void (C::*method)()) {
        Initialize();
        if (_button) {
            _button->OnClick().Remove(owner, method);
            _button->OnClick().Add(owner, method);
        }
        return this;
    }
    UI_Button* SetEvent(const void* id, std::function<void()> action);
    template <class C> UI_Button* RemoveEvent(C* owner, void (C::*method)()) {
        Initialize();
        if (_button) _button->OnClick().Remove(owner, method);
        return this;
    }
    UI_Button* RemoveEvent(const void* id);
    /// Removes every click listener and the right-click listeners; the click effect stays as TabEffect says.
    UI_Button* RemoveAllEvents();

    UI_Button* SetRightClickEvent(const void* id, std::function<void()> action);
    UI_Button* RemoveRightClickEvent(const void* id);
    /// Repeats action while the button is held: first after holdDelay, then every holdInterval seconds of
    /// game time.
    UI_Button* SetHoldEvent(std::function<void()> action, float holdDelay, float holdInterval);
    /// From now on pointer down raises OnButtonDown and pointer up OnButtonUp.
    UI_Button* SetDownUpButton();
    /// Interactable or not; with setColor the image and label turn white, or the disabled grey.
    UI_Button* SetActive(bool active, bool setColor);

    bool TabEffect() const { return _tabEffect; }
    /// Whether a click plays the click effect.
    void SetTabEffect(bool on);

    /// Whether the button plays its own press animation (and turns off the engine button's tint).
    virtual bool Transition() const { return true; }
    /// The click effect: the click sound and a weak vibration.
    virtual void OnButtonEffect();

    UI_Button* ButtonImage() { return this; }
    UI_Text* ContextText() const { return _contextText; }
    eng::Button* ComponentButton() const { return _button; }
    void CancelHold();

    eng::Event<> OnButtonDown;
    eng::Event<> OnButtonUp;
    eng::Event<> OnRightClick;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnButtonDownTransition();
    void OnButtonUpTransition();
    void OnRightClickHandler();
    void OnHoldStart();
    eng::Task<> HoldLoopAsync(eng::CancellationToken token);
    bool IsInteractable() const;

    bool _tabEffect = false;
    eng::Vec3 _defaultScale{1, 1, 1};
    eng::TweenHandle _tween;
    UI_Text* _contextText = nullptr;
    eng::Button* _button = nullptr;
    std::function<void()> _holdAction;
    float _holdDelay = 0;
    float _holdInterval = 0;
    std::unique_ptr<eng::CancellationSource> _holdCts;
    eng::CancellationSource _destroyCts;
};
