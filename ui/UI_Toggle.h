#pragma once
/// A two-state switch drawn with an on and an off sprite (settings switches, tab buttons).
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/PointerEvents.h"
#include "ui/UI_Image.h"

class UI_Toggle : public UI_Image, public eng::IPointerClickHandler {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Toggle";

    bool IsOn() const { return _isOn; }
    /// Stores the state, raises OnToggled and OnToggledWithSender (also when the state is unchanged), then
    /// shows it.
    void SetIsOn(bool value);
    /// A completed click flips the state, notifying.
    void OnPointerClick(eng::PointerEventData& data) override;

    /// Silent.
    void Set(bool isOn);
    void SetWithNotify(bool isOn);
    /// Attaches a listener under its identity, never twice.
    UI_Toggle* SetEvent(const void* id, std::function<void(bool)> action);
    UI_Toggle* RemoveEvent(const void* id);
    void ClearEvents();
    /// Shows the sprite of the current state; subclasses animate their look here.
    virtual void SetToggleState();

    void SetSprites(std::shared_ptr<const eng::Sprite> on, std::shared_ptr<const eng::Sprite> off);
    /// Template value: clicks are ignored while it is set.
    void SetAnimating(bool animating) { _isAnimating = animating; }

    eng::Event<bool> OnToggled;
    eng::Event<UI_Toggle*, bool> OnToggledWithSender;

protected:
    void OnDestroy() override;

    /// The state, set silently; the group uses it for its own adjustments.
    friend class UI_ToggleGroup;
    void SetSilently(bool isOn);

    std::shared_ptr<const eng::Sprite> _toggleOn;
    std::shared_ptr<const eng::Sprite> _toggleOff;
    bool _isOn = false;
    bool _isAnimating = false;
    eng::SequenceHandle _sequence;
};
