#pragma once
/// The four passes; a pass row of any other type is dropped.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class PassType : int32_t {
    None = 0,
    Attendance = 1,
    Level = 2,
    Merge = 3,
    Order = 4,
};

template <> struct EnumInfo<PassType> {
    static constexpr std::string_view NAME = "PassType";
    static constexpr std::array<EnumMember<PassType>, 5> MEMBERS = {{
        {"None", PassType::None},
        {"Attendance", PassType::Attendance},
        {"Level", PassType::Level},
        {"Merge", PassType::Merge},
        {"Order", PassType::Order},
    }};
};
