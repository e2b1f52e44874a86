#pragma once
/// Rotates its object about the chosen axes to target angles and back in a loop; back at its start rotation
/// when deactivated.
#include "engine/tween/TransformTweens.h"
#include "ui/Anim_Base.h"

class Anim_RotateXYZ : public Anim_Base {
public:
    bool isLocalRotate = true;
    eng::RotateMode rotateMode = eng::RotateMode::Shortest;

protected:
    void Awake() override;
    void OnDisable() override;
    eng::TweenHandle MethodX() override;
    eng::TweenHandle MethodY() override;
    eng::TweenHandle MethodZ() override;
    eng::TweenHandle MethodXYZ() override;

private:
    eng::TweenHandle RotateTo(eng::Vec3 euler);

    eng::Vec3 _startRotation;
};
