/*
 * Numbers the tools and pairs each number with a text name. As the numbers double as item group
 * numbers, renumbering a tool would part it from its items.
 */
#pragma once
/// The magic tools; a tool's item group number is its tool type.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class MagicToolType : int32_t {
    None = 0,
    Stamp = 1,
    Scissors = 2,
    Clock = 3,
    Dart = 4,
    Joker = 5,
    Opener = 6,
};

// A new tool needs an entry here as well as in the enum, and the array size, 7 with None included,
// must grow with it.
template <> struct EnumInfo<MagicToolType> {
    static constexpr std::string_view NAME = "MagicToolType";
    static constexpr std::array<EnumMember<MagicToolType>, 7> MEMBERS = {{
        {"None", MagicToolType::None},
        {"Stamp", MagicToolType::Stamp},
        {"Scissors", MagicToolType::Scissors},
        {"Clock", MagicToolType::Clock},
        {"Dart", MagicToolType::Dart},
        {"Joker", MagicToolType::Joker},
        {"Opener", MagicToolType::Opener},
    }};
};
