/*
 * Animates a shop tab between its resting and selected look. Initialize records the template's
 * size and icon scale, and each state change tweens from wherever the tab is now to a target
 * computed from those records.
 */
#include "features/UI_Shop_Menu_Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "frame/utilities/Extensions.h"

bool UI_Shop_Menu_Toggle::Initialize() {
    if (!UI_Toggle::Initialize()) return false;
    if (eng::GameObject* found = Extensions::FindChild(GetGameObject(), "icon"))
        _icon = &found->GetTransform();
    // Measured once, before any tween; measuring again on a grown tab would make it taller with
    // every selection.
    if (auto* rect = GetGameObject()->GetComponent<eng::RectTransform>()) _defaultHeight = rect->SizeDelta();
    if (_icon) _defaultIconScale = _icon->LocalScale().x;
    return true;
}

void UI_Shop_Menu_Toggle::SetToggleState() {
    Initialize();
    UI_Toggle::SetToggleState();
    // Stops a tween still running from an earlier change, which would pull the same size and scale
    // towards the old target.
    _sequence.Kill();
    auto* rect = GetGameObject()->GetComponent<eng::RectTransform>();
    if (!rect) return;
    const float iconScale = _isOn ? SCALE_END_VALUE : _defaultIconScale;
    // A tab 100 high grows to 140 when selected and returns to 100; its width stays.
    const eng::Vec2 size =
        _isOn ? eng::Vec2{_defaultHeight.x, _defaultHeight.y + MOVE_DISTANCE} : _defaultHeight;
    _sequence = eng::Tweens::Sequence().SetLink(GetGameObject());
    _sequence.Append(eng::Tweens::SizeDelta(*rect, size, SEQUENCE_DURATION).SetEase(eng::Ease::InOutQuad));
    if (_icon)
        _sequence.Join(
            eng::Tweens::Scale(*_icon, iconScale, SEQUENCE_DURATION).SetEase(eng::Ease::InOutQuad));
}
