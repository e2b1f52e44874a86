/*
 * Supplies Anim_Base with move tweens in local or world space. targetVector is passed on as a
 * position, not added to the start, which is read once in Awake and restored on each disable.
 */
#include "ui/Anim_MoveXYZ.h"

#include "engine/tween/TransformTweens.h"

void Anim_MoveXYZ::Awake() {
    // OnDisable writes this value back in the space isLocalMove names at that time, so the flag
    // must not change after Awake.
    _startPosition = isLocalMove ? GetTransform().LocalPosition() : GetTransform().Position();
}

void Anim_MoveXYZ::OnDisable() {
    // The sequence is killed first, so that it cannot move the object again after the reset.
    Anim_Base::OnDisable();
    if (isLocalMove)
        GetTransform().SetLocalPosition(_startPosition);
    else
        GetTransform().SetPosition(_startPosition);
}

eng::TweenHandle Anim_MoveXYZ::MethodX() {
    return isLocalMove ? eng::Tweens::LocalMoveX(GetTransform(), targetVector.x, Duration)
                       : eng::Tweens::MoveX(GetTransform(), targetVector.x, Duration);
}

eng::TweenHandle Anim_MoveXYZ::MethodY() {
    return isLocalMove ? eng::Tweens::LocalMoveY(GetTransform(), targetVector.y, Duration)
                       : eng::Tweens::MoveY(GetTransform(), targetVector.y, Duration);
}

eng::TweenHandle Anim_MoveXYZ::MethodZ() {
    return isLocalMove ? eng::Tweens::LocalMoveZ(GetTransform(), targetVector.z, Duration)
                       : eng::Tweens::MoveZ(GetTransform(), targetVector.z, Duration);
}

eng::TweenHandle Anim_MoveXYZ::MethodXYZ() {
    return isLocalMove ? eng::Tweens::LocalMove(GetTransform(), targetVector, Duration)
                       : eng::Tweens::Move(GetTransform(), targetVector, Duration);
}
