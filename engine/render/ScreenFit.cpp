/*
 * Clamps the output's aspect to the layout's range and centres the result.
 */
#include "engine/render/ScreenFit.h"

#include <cmath>

namespace eng {

Rect ScreenFit::Viewport(int width, int height) {
    const float w = float(width), h = float(height);
    // Returns before the division by height.
    if (width <= 0 || height <= 0) return {0, 0, std::max(w, 0.0f), std::max(h, 0.0f)};
    const float aspect = w / h;
    if (aspect > MAX_ASPECT) {
        // At 1920x1080 the view is 648 wide and starts at x = 636.
        const float fitted = std::round(h * MAX_ASPECT);
        return {std::floor((w - fitted) / 2), 0, fitted, h};
    }
    if (aspect < MIN_ASPECT) {
        const float fitted = std::round(w / MIN_ASPECT);
        return {0, std::floor((h - fitted) / 2), w, fitted};
    }
    return {0, 0, w, h};
}

} // namespace eng
