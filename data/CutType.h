#pragma once
/// How a dialogue line is shown: spoken, thought, or a full illustration.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class CutType : int32_t {
    Speech = 0,
    Think = 1,
    Illust = 2,
};

template <> struct EnumInfo<CutType> {
    static constexpr std::string_view NAME = "CutType";
    static constexpr std::array<EnumMember<CutType>, 3> MEMBERS = {{
        {"Speech", CutType::Speech},
        {"Think", CutType::Think},
        {"Illust", CutType::Illust},
    }};
};
