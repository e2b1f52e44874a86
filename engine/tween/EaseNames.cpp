/*
 * Converts between Ease values and their names through one table indexed by the enumeration's
 * value.
 */
#include "engine/tween/EaseNames.h"

#include <array>

namespace eng {
namespace {

/// In the enumeration's order.
constexpr std::array<std::string_view, 24> NAMES = {
    "Unset",     "Linear",      "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",
    "OutCubic",  "InOutCubic",  "InSine",    "OutSine",    "InOutSine",    "InCirc",
    "OutCirc",   "InOutCirc",   "InBack",    "OutBack",    "InOutBack",    "InBounce",
    "OutBounce", "InOutBounce", "InElastic", "OutElastic", "InOutElastic", "Custom"};

} // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
    // Stops before the last name, so "Custom" is not found: a name alone cannot supply a curve
    // function. Matching is case-sensitive.
    for (size_t i = 0; i + 1 < NAMES.size(); ++i)
        if (NAMES[i] == name) return Ease(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto i = size_t(ease);
    return i < NAMES.size() ? NAMES[i] : std::string_view("Custom");
}

} // namespace eng
