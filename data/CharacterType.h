/*
 * Fixes the number of each character type and pairs it with a name, so that table text can be
 * converted either way: "Kelpa" and "3" read as the same type.
 */
#pragma once
/// The kinds of story and customer characters; 1 to 3 are the three story characters.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

enum class CharacterType : int32_t {
    None = 0,
    Tamsel = 1,
    Pimsy = 2,
    Kelpa = 3,
    Human = 4,
    Customer = 5,
    Animal = 6,
};

// A new enumerator needs an entry here too, with the array size raised to match.
template <> struct EnumInfo<CharacterType> {
    static constexpr std::string_view NAME = "CharacterType";
    static constexpr std::array<EnumMember<CharacterType>, 7> MEMBERS = {{
        {"None", CharacterType::None},
        {"Tamsel", CharacterType::Tamsel},
        {"Pimsy", CharacterType::Pimsy},
        {"Kelpa", CharacterType::Kelpa},
        {"Human", CharacterType::Human},
        {"Customer", CharacterType::Customer},
        {"Animal", CharacterType::Animal},
    }};
};
