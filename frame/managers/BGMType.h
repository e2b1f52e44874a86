#pragma once
/// The background music tracks; the clip of each is "BGM_" followed by its name.
#include <array>

#include "frame/utilities/Enums.h"

enum class BGMType : int {
    None = -1,
    Lobby = 0,
    InGame = 1,
};

template <> struct EnumInfo<BGMType> {
    static constexpr std::string_view NAME = "BGMType";
    static constexpr std::array<EnumMember<BGMType>, 3> MEMBERS = {{
        {"None", BGMType::None},
        {"Lobby", BGMType::Lobby},
        {"InGame", BGMType::InGame},
    }};
};
