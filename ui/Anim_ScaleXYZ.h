#pragma once
/// Scales its object along the chosen axes from a rest scale to a target in a loop, or toggles between them.
#include "ui/Anim_Base.h"

class Anim_ScaleXYZ : public Anim_Base {
public:
    /// The rest scale each loop starts from.
    eng::Vec3 startLocalScale{0, 0, 0};

    void StartAnimation() override;
    /// Scales to the target, or back to the rest scale when it is there, once.
    void ToggleScale();
    bool IsScaled() const { return _isScaled; }

protected:
    eng::TweenHandle MethodX() override;
    eng::TweenHandle MethodY() override;
    eng::TweenHandle MethodZ() override;
    eng::TweenHandle MethodXYZ() override;

private:
    bool _isScaled = false;
};
