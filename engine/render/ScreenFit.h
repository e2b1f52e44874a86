#pragma once
/// Where the game's portrait view sits in an output of any shape: the whole output while its aspect is one
/// the layout holds, else the largest centred rectangle of the nearest such aspect, with bars beside it (a
/// wide window) or above and below it (a very tall one).
#include "engine/base/Math.h"

namespace eng {

class ScreenFit {
public:
    /// Width over height the portrait layout holds: from tall phones to a little wider than 9:16.
    static constexpr float MIN_ASPECT = 0.48f;
    static constexpr float MAX_ASPECT = 0.6f;

    /// In output pixels (origin bottom-left), whole pixels; the whole output when it fits as it is.
    static Rect Viewport(int width, int height);
};

} // namespace eng
