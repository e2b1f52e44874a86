#pragma once
/// Shared colours of screen elements.
#include "engine/base/Math.h"

class Styles {
public:
    /// Paint of buttons (and their texts) that cannot be pressed.
    static constexpr eng::Color BUTTONCOLOR_DISABLED{100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};
};
