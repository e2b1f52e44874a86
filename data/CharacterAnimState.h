/*
 * Gives each skeleton animation a numbered constant and, through EnumInfo, the text that belongs
 * to it. The enum and the table have to be changed together, since nothing here derives one from
 * the other.
 */
#pragma once
/// The animation names of the character skeletons, spelled as the skeletons have them.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

// The numbers are written out and run from 0 to 29 without a gap. A new animation is best added at
// the end with 30, because one put in the middle would shift the numbers after it and change the
// meaning of any value kept as a number.
enum class CharacterAnimState : int32_t {
    A_Idle01 = 0,
    A_Idle02 = 1,
    A_Idle03 = 2,
    B_Angry = 3,
    B_Clear = 4,
    B_Down = 5,
    B_Nervously = 6,
    B_Panic = 7,
    B_Search = 8,
    B_Sharp = 9,
    B_Shock = 10,
    B_Think = 11,
    B_What = 12,
    B_Write = 13,
    B_Happy = 14,
    C_Run = 15,
    C_Walk = 16,
    C_Jump = 17,
    FA_Idle = 18,
    FA_What = 19,
    FB_Happy = 20,
    FB_Smile = 21,
    FC_Nervously = 22,
    FC_Shork = 23,
    FC_Shork2 = 24,
    FC_Surprise = 25,
    FD_Gloomy = 26,
    FD_Sad = 27,
    FE_Angry = 28,
    FE_Mad = 29,
};

// The texts must match the skeletons letter for letter, so FC_Shork and FC_Shork2 stay spelled as
// they are. Tidying a name in the table alone would make it differ from the animation it stands
// for.
template <> struct EnumInfo<CharacterAnimState> {
    static constexpr std::string_view NAME = "CharacterAnimState";
    // The size is fixed by hand. One entry too many doesn't compile, but one too few does and
    // leaves a value-initialised entry at the end, so raise the 30 together with a new line. The
    // entries follow the enum's order, which puts each at the index of its number: C_Run is 15 and
    // stands at index 15.
    static constexpr std::array<EnumMember<CharacterAnimState>, 30> MEMBERS = {{
        {"A_Idle01", CharacterAnimState::A_Idle01},
        {"A_Idle02", CharacterAnimState::A_Idle02},
        {"A_Idle03", CharacterAnimState::A_Idle03},
        {"B_Angry", CharacterAnimState::B_Angry},
        {"B_Clear", CharacterAnimState::B_Clear},
        {"B_Down", CharacterAnimState::B_Down},
        {"B_Nervously", CharacterAnimState::B_Nervously},
        {"B_Panic", CharacterAnimState::B_Panic},
        {"B_Search", CharacterAnimState::B_Search},
        {"B_Sharp", CharacterAnimState::B_Sharp},
        {"B_Shock", CharacterAnimState::B_Shock},
        {"B_Think", CharacterAnimState::B_Think},
        {"B_What", CharacterAnimState::B_What},
        {"B_Write", CharacterAnimState::B_Write},
        {"B_Happy", CharacterAnimState::B_Happy},
        {"C_Run", CharacterAnimState::C_Run},
        {"C_Walk", CharacterAnimState::C_Walk},
        {"C_Jump", CharacterAnimState::C_Jump},
        {"FA_Idle", CharacterAnimState::FA_Idle},
        {"FA_What", CharacterAnimState::FA_What},
        {"FB_Happy", CharacterAnimState::FB_Happy},
        {"FB_Smile", CharacterAnimState::FB_Smile},
        {"FC_Nervously", CharacterAnimState::FC_Nervously},
        {"FC_Shork", CharacterAnimState::FC_Shork},
        {"FC_Shork2", CharacterAnimState::FC_Shork2},
        {"FC_Surprise", CharacterAnimState::FC_Surprise},
        {"FD_Gloomy", CharacterAnimState::FD_Gloomy},
        {"FD_Sad", CharacterAnimState::FD_Sad},
        {"FE_Angry", CharacterAnimState::FE_Angry},
        {"FE_Mad", CharacterAnimState::FE_Mad},
    }};
};
