#pragma once
/// The kinds of daily-quest rows; only Daily rows are drawn for a day.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class QuestType : int32_t {
    Daily = 1,
    Weekly = 2,
    Infinite = 3,
};

template <> struct EnumInfo<QuestType> {
    static constexpr std::string_view NAME = "QuestType";
    static constexpr std::array<EnumMember<QuestType>, 3> MEMBERS = {{
        {"Daily", QuestType::Daily},
        {"Weekly", QuestType::Weekly},
        {"Infinite", QuestType::Infinite},
    }};
};
