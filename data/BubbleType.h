#pragma once
/// How an item in a bubble is set free: with diamonds or by watching an ad.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class BubbleType : int32_t {
    Dia = 0,
    Ad = 1,
};

template <> struct EnumInfo<BubbleType> {
    static constexpr std::string_view NAME = "BubbleType";
    static constexpr std::array<EnumMember<BubbleType>, 2> MEMBERS = {{
        {"Dia", BubbleType::Dia},
        {"Ad", BubbleType::Ad},
    }};
};
