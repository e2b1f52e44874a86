#pragma once
/// Where the icons of a granted reward start flying: the screen element the player used, or the middle of
/// the screen when it is gone (a popup closed while an ad or a purchase ran).
#include "engine/base/Math.h"

namespace eng {
class Component;
}

class RewardOrigin {
public:
    /// Screen pixels, origin bottom left.
    static eng::Vec3 ScreenCentre();
    /// The element's position, or the screen centre for none.
    static eng::Vec3 Of(const eng::Component* element);
};
