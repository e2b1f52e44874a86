#pragma once
/// Shrinking a rectangle to fit a size while keeping its proportions.
#include "engine/base/Math.h"

namespace eng {
class RectTransform;
}

namespace uimodule {

class Extensions {
public:
    /// The largest side a room's art is shown at.
    static constexpr float MAX_ROOM_SIZE = 250;

    /// Shrinks the rectangle, keeping its proportions, until neither side exceeds maxSize; never enlarges.
    static void ResizeIcon(eng::RectTransform& rect, float maxSize);
    /// Sizes the rectangle to nativeSize shrunk to fit within 250 units; a native size that fits already
    /// leaves the rectangle as it is.
    static void ResizeRoom(eng::RectTransform& rect, eng::Vec2 nativeSize);
};

} // namespace uimodule
