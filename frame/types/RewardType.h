/*
 * Defines the reward kinds and the name table that Enums searches to turn them into text and back.
 */
#pragma once
/// What a reward grants. There are no members 0, 4 or 7.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class RewardType : int32_t {
    None = -1,
    Gold = 1,
    Energy = 2,
    Dia = 3,
    BoardItem = 5,
    MiniBoard = 6,
    Exp = 8,
};

template <> struct EnumInfo<RewardType> {
    static constexpr std::string_view NAME = "RewardType";
    // A new member needs an entry here and a larger count; without the entry, Enums::IsDefined
    // denies it and ToString prints its number.
    static constexpr std::array<EnumMember<RewardType>, 7> MEMBERS = {{
        {"None", RewardType::None},
        {"Gold", RewardType::Gold},
        {"Energy", RewardType::Energy},
        {"Dia", RewardType::Dia},
        {"BoardItem", RewardType::BoardItem},
        {"MiniBoard", RewardType::MiniBoard},
        {"Exp", RewardType::Exp},
    }};
};
