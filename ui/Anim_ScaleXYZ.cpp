/*
 * Supplies Anim_Base with scale tweens and adds a one-shot toggle. Both keep their sequence in
 * _sequence, so disabling the object stops either.
 */
#include "ui/Anim_ScaleXYZ.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void Anim_ScaleXYZ::StartAnimation() {
    // The tweens name only an end value, so the rest scale has to be in place before they start.
    GetTransform().SetLocalScale(startLocalScale);
    Anim_Base::StartAnimation();
}

void Anim_ScaleXYZ::ToggleScale() {
    _sequence.Kill();
    _sequence = eng::Tweens::Sequence();
    // _isScaled flips below at once, not on completion, so a second call midway turns the motion
    // back.
    _sequence.Append(eng::Tweens::Scale(GetTransform(), _isScaled ? startLocalScale : targetVector, Duration))
        .SetLink(GetGameObject());
    if (EaseType != eng::Ease::Unset) _sequence.SetEase(EaseType);
    _isScaled = !_isScaled;
}

eng::TweenHandle Anim_ScaleXYZ::MethodX() {
    return eng::Tweens::ScaleX(GetTransform(), targetVector.x, Duration);
}

eng::TweenHandle Anim_ScaleXYZ::MethodY() {
    return eng::Tweens::ScaleY(GetTransform(), targetVector.y, Duration);
}

eng::TweenHandle Anim_ScaleXYZ::MethodZ() {
    return eng::Tweens::ScaleZ(GetTransform(), targetVector.z, Duration);
}

eng::TweenHandle Anim_ScaleXYZ::MethodXYZ() {
    return eng::Tweens::Scale(GetTransform(), targetVector, Duration);
}
