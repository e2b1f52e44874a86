#pragma once
/// Base of pressable widgets: the interactable flag (combined with alpha groups) and the colour-tint
/// transition of a target graphic between normal, pressed and disabled.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition : uint8_t { None, ColorTint };
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed{0.784f, 0.784f, 0.784f, 1};
        Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
        float colorMultiplier = 1;
        bool operator==(const ColorBlock&) const = default;
    };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// Interactable, and no alpha group above forbids it.
    bool IsInteractable() const;
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    /// The graphic the transition tints; the object's own graphic when none is set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    /// A pointer is down on it.
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;
    void Update() override;
    void ApplyState();

private:
    enum class State : uint8_t { Normal, Pressed, Disabled };
    State CurrentState() const;

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    WeakRef<Graphic> _targetGraphic;
    bool _pressed = false;
    /// Whether the alpha groups above allow interaction, as of a hierarchy revision.
    mutable bool _groupsAllow = true;
    mutable uint64_t _groupsRevision = 0;
    State _applied = State::Normal;
    bool _hasApplied = false;
};

} // namespace eng
