#pragma once
/// The kind of a board item, which decides its model class: Origin (generator or chest), the normal kinds A,
/// B and C, tools, consumables, customer-quest items and mini-board event items. 0 is no kind.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class ItemType : int32_t {
    Origin = 1,
    A = 2,
    B = 3,
    C = 4,
    MagicTool = 5,
    Consumable = 6,
    CustomerQuest = 7,
    MiniBoard = 8,
};

template <> struct EnumInfo<ItemType> {
    static constexpr std::string_view NAME = "ItemType";
    static constexpr std::array<EnumMember<ItemType>, 8> MEMBERS = {{
        {"Origin", ItemType::Origin},
        {"A", ItemType::A},
        {"B", ItemType::B},
        {"C", ItemType::C},
        {"MagicTool", ItemType::MagicTool},
        {"Consumable", ItemType::Consumable},
        {"CustomerQuest", ItemType::CustomerQuest},
        {"MiniBoard", ItemType::MiniBoard},
    }};
};
