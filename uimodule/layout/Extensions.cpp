/*
 * Both methods scale the two sides by one factor, taken from the longer side, so the proportions
 * hold.
 */
#include "uimodule/layout/Extensions.h"

#include "engine/ui/RectTransform.h"

namespace uimodule {

void Extensions::ResizeIcon(eng::RectTransform& rect, float maxSize) {
    const eng::Vec2 size = rect.Size();
    if (size.x <= maxSize && size.y <= maxSize) return;
    // A 400 by 200 rectangle with maxSize 100 gets factor 0.25 and becomes 100 by 50.
    const float f = maxSize / (size.x > size.y ? size.x : size.y);
    rect.SetSizeDelta({size.x * f, size.y * f});
}

void Extensions::ResizeRoom(eng::RectTransform& rect, eng::Vec2 nativeSize) {
    if (nativeSize.x <= MAX_ROOM_SIZE && nativeSize.y <= MAX_ROOM_SIZE) return;
    const float f = MAX_ROOM_SIZE / (nativeSize.x > nativeSize.y ? nativeSize.x : nativeSize.y);
    rect.SetSizeDelta(nativeSize * f);
}

} // namespace uimodule
