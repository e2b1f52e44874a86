#pragma once
/// Which open and close transition a view of the module plays.
#include <cstdint>
#include <string>

namespace uimodule {

enum class UITweenType : int32_t {
    None = 0,
    Scale = 1,
    UpDown = 2,
    DownUp = 3,
    LeftRight = 4,
    RightLeft = 5,
    Fade = 6,
    Bounce = 7,
    Modal = 8,
    Popup = 9,
    Rotation = 10,
    Elastic = 11,
};

/// The name, or the number for a value without one.
std::string ToString(UITweenType type);
/// False for a name that is not one of the types.
bool UITweenTypeFromName(const std::string& name, UITweenType& out);

} // namespace uimodule
