#pragma once
/// How a cell of the parade reward track is claimed.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class ParadeCellType : int32_t {
    Free = 0,
    Purchase = 1,
    Ad = 2,
};

template <> struct EnumInfo<ParadeCellType> {
    static constexpr std::string_view NAME = "ParadeCellType";
    static constexpr std::array<EnumMember<ParadeCellType>, 3> MEMBERS = {{
        {"Free", ParadeCellType::Free},
        {"Purchase", ParadeCellType::Purchase},
        {"Ad", ParadeCellType::Ad},
    }};
};
