#pragma once
/// The event's two paid packages; their names key the per-event purchase counters.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class MiniBoardPackageType : int32_t {
    None = -1,
    EnergyPackage = 0,
    DiaPackage = 1,
};

template <> struct EnumInfo<MiniBoardPackageType> {
    static constexpr std::string_view NAME = "MiniBoardPackageType";
    static constexpr std::array<EnumMember<MiniBoardPackageType>, 3> MEMBERS = {{
        {"None", MiniBoardPackageType::None},
        {"EnergyPackage", MiniBoardPackageType::EnergyPackage},
        {"DiaPackage", MiniBoardPackageType::DiaPackage},
    }};
};
