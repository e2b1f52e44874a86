#pragma once
/// The two reward tracks of a pass: free for everyone, premium for buyers of the pass.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class RewardTier : int32_t { Normal = 0, Premium = 1 };

template <> struct EnumInfo<RewardTier> {
    static constexpr std::string_view NAME = "RewardTier";
    static constexpr std::array<EnumMember<RewardTier>, 2> MEMBERS = {{
        {"Normal", RewardTier::Normal},
        {"Premium", RewardTier::Premium},
    }};
};
