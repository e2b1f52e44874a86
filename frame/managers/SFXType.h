/*
 * Numbers the sound effects and gives each value its text name through an EnumInfo table, so code
 * can go between the two. The enum and the table are written out separately and have to be changed
 * together.
 */
#pragma once
/// The sound effects; the clip of each is "SFX_" followed by its name.
#include <array>

#include "frame/utilities/Enums.h"

enum class SFXType : int {
    // Lies below the effects, which run without gaps from 0 to 22.
    None = -1,
    Spawn = 0,
    // The merge sounds are consecutive and equal their own number, Merge_1 being 1 and Merge_8
    // being 8; inserting a value among them would break that match.
    Merge_1 = 1,
    Merge_2 = 2,
    Merge_3 = 3,
    Merge_4 = 4,
    Merge_5 = 5,
    Merge_6 = 6,
    Merge_7 = 7,
    Merge_8 = 8,
    Cutscene = 9,
    FullBoard = 10,
    GetCoin = 11,
    GetDia = 12,
    GetEnergy = 13,
    GetExp = 14,
    ItemMove = 15,
    Roulette = 16,
    Unbox = 17,
    UnLockBubble = 18,
    MagicTool = 19,
    OrderComplete = 20,
    Inventory = 21,
    DecoItem = 22,
};

template <> struct EnumInfo<SFXType> {
    static constexpr std::string_view NAME = "SFXType";
    // The 24 entries are None plus the 23 effects. The size is fixed, so adding an entry without
    // raising it does not compile.
    static constexpr std::array<EnumMember<SFXType>, 24> MEMBERS = {{
        {"None", SFXType::None},           {"Spawn", SFXType::Spawn},
        {"Merge_1", SFXType::Merge_1},     {"Merge_2", SFXType::Merge_2},
        {"Merge_3", SFXType::Merge_3},     {"Merge_4", SFXType::Merge_4},
        {"Merge_5", SFXType::Merge_5},     {"Merge_6", SFXType::Merge_6},
        {"Merge_7", SFXType::Merge_7},     {"Merge_8", SFXType::Merge_8},
        {"Cutscene", SFXType::Cutscene},   {"FullBoard", SFXType::FullBoard},
        {"GetCoin", SFXType::GetCoin},     {"GetDia", SFXType::GetDia},
        {"GetEnergy", SFXType::GetEnergy}, {"GetExp", SFXType::GetExp},
        {"ItemMove", SFXType::ItemMove},   {"Roulette", SFXType::Roulette},
        {"Unbox", SFXType::Unbox},         {"UnLockBubble", SFXType::UnLockBubble},
        {"MagicTool", SFXType::MagicTool}, {"OrderComplete", SFXType::OrderComplete},
        {"Inventory", SFXType::Inventory}, {"DecoItem", SFXType::DecoItem},
    }};
};
