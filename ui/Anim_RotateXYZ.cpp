/*
 * Supplies Anim_Base with rotation tweens, all built by RotateTo, which picks local or world
 * space. The angles read in Awake are both the pose restored on disable and the values that
 * single-axis tweens keep for the other axes.
 */
#include "ui/Anim_RotateXYZ.h"

void Anim_RotateXYZ::Awake() {
    _startRotation = isLocalRotate ? GetTransform().LocalEulerAngles() : GetTransform().EulerAngles();
}

void Anim_RotateXYZ::OnDisable() {
    Anim_Base::OnDisable();
    if (isLocalRotate)
        GetTransform().SetLocalEulerAngles(_startRotation);
    else
        GetTransform().SetEulerAngles(_startRotation);
}

eng::TweenHandle Anim_RotateXYZ::RotateTo(eng::Vec3 euler) {
    return isLocalRotate ? eng::Tweens::LocalRotate(GetTransform(), euler, Duration, rotateMode)
                         : eng::Tweens::Rotate(GetTransform(), euler, Duration, rotateMode);
}

eng::TweenHandle Anim_RotateXYZ::MethodX() {
    // With start angles (0, 30, 0) and a target x of 90, the tween runs to (90, 30, 0).
    return RotateTo({targetVector.x, _startRotation.y, _startRotation.z});
}

eng::TweenHandle Anim_RotateXYZ::MethodY() {
    return RotateTo({_startRotation.x, targetVector.y, _startRotation.z});
}

eng::TweenHandle Anim_RotateXYZ::MethodZ() {
    return RotateTo({_startRotation.x, _startRotation.y, targetVector.z});
}

eng::TweenHandle Anim_RotateXYZ::MethodXYZ() {
    return RotateTo(targetVector);
}
