#pragma once
/// Moves its object along the chosen axes to a target and back in a loop; back at its start when deactivated.
#include "ui/Anim_Base.h"

class Anim_MoveXYZ : public Anim_Base {
public:
    /// Local or world coordinates.
    bool isLocalMove = true;

protected:
    void Awake() override;
    void OnDisable() override;
    eng::TweenHandle MethodX() override;
    eng::TweenHandle MethodY() override;
    eng::TweenHandle MethodZ() override;
    eng::TweenHandle MethodXYZ() override;

private:
    eng::Vec3 _startPosition;
};
