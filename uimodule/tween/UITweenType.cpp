/*
 * Converts transition types to names and back through one table indexed by the enum's value.
 */
#include "uimodule/tween/UITweenType.h"

#include <array>
#include <string_view>
#include <utility>

namespace uimodule {
namespace {

// The order must follow the enum's numbers, not the registration order in UITweenSystem.cpp: Fade
// is 6 and so stands seventh.
constexpr std::array<std::string_view, 12> NAMES = {"None",      "Scale",     "UpDown",   "DownUp",
                                                    "LeftRight", "RightLeft", "Fade",     "Bounce",
                                                    "Modal",     "Popup",     "Rotation", "Elastic"};

} // namespace

std::string ToString(UITweenType type) {
    const auto value = int32_t(type);
    // The lower bound matters because a negative value cast to size_t would become a huge index.
    if (value >= 0 && value < int32_t(NAMES.size())) return std::string(NAMES[size_t(value)]);
    return std::to_string(value);
}

// The match is exact, including case, and `out` is left untouched when nothing matches.
bool UITweenTypeFromName(const std::string& name, UITweenType& out) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) {
            out = UITweenType(int32_t(i));
            return true;
        }
    return false;
}

} // namespace uimodule
