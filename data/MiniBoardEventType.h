#pragma once
/// The themes of the mini-board event; the value doubles as the event's item group number.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class MiniBoardEventType : int32_t {
    None = 0,
    SnowFlake = 10001,
    Picnic = 10002,
    Easter = 10003,
    Sakura = 10004,
};

template <> struct EnumInfo<MiniBoardEventType> {
    static constexpr std::string_view NAME = "MiniBoardEventType";
    static constexpr std::array<EnumMember<MiniBoardEventType>, 5> MEMBERS = {{
        {"None", MiniBoardEventType::None},
        {"SnowFlake", MiniBoardEventType::SnowFlake},
        {"Picnic", MiniBoardEventType::Picnic},
        {"Easter", MiniBoardEventType::Easter},
        {"Sakura", MiniBoardEventType::Sakura},
    }};
};
