/*
 * Starts rewards at the element's own transform position, or at half the platform's current width
 * and height without one.
 */
#include "features/RewardOrigin.h"

#include "engine/base/Platform.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

eng::Vec3 RewardOrigin::ScreenCentre() {
    return {float(eng::Platform::ScreenWidth()) / 2, float(eng::Platform::ScreenHeight()) / 2, 0};
}

eng::Vec3 RewardOrigin::Of(const eng::Component* element) {
    return element ? element->GetTransform().Position() : ScreenCentre();
}
