#pragma once
/// How a board item may be used: Box items cannot merge, Frozen items can be merged onto but not dragged.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class ItemState : int32_t {
    Normal = 0,
    Box = 1,
    Frozen = 2,
};

template <> struct EnumInfo<ItemState> {
    static constexpr std::string_view NAME = "ItemState";
    static constexpr std::array<EnumMember<ItemState>, 3> MEMBERS = {{
        {"Normal", ItemState::Normal},
        {"Box", ItemState::Box},
        {"Frozen", ItemState::Frozen},
    }};
};
