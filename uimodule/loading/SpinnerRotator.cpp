/*
 * Each frame multiplies the local rotation by a z turn scaled by frame time: 300 at 0.02 s is 6
 * degrees.
 */
#include "uimodule/loading/SpinnerRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace uimodule {

void SpinnerRotator::Update() {
    eng::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * eng::Quat::Euler({0, 0, -rotationSpeed * eng::Time::DeltaTime()}));
}

} // namespace uimodule
