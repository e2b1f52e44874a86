/*
 * Lists the player actions that are counted and pairs each with its name as text. The name table
 * repeats the enum by hand, so an action added to one must be added to the other.
 */
#pragma once
/// The counted player actions; the action log stores counters under these names.
#include <array>
#include <cstdint>

#include "frame/utilities/Enums.h"

// The numbers are written out, so a new entry does not shift the others. None is -1, and 0 belongs
// to no action.
enum class GameActionType : int32_t {
    None = -1,
    ITEM_SPAWN = 1,
    ITEM_CHARGE_BATTERY = 2,
    ORDER_COMPLETE = 3,
    USE_ENERGY = 4,
    USE_DIA = 5,
    MERGE = 6,
    COLLECTION_REGISTER = 7,
    COLLECTION_REWARDED = 8,
    LOGIN = 9,
    UNLOCK_BUBBLE = 10,
    USE_MAGICITEM = 11,
    SHOW_AD = 12,
    ADD_EXP = 13,
    USE_GOLD = 14,
    SPIN_ROULETTE = 15,
    OPEN_SHOP = 16,
    MINIBOARD_MERGE = 17,
    MINIBOARD_ITEM_SPAWN = 18,
};

template <> struct EnumInfo<GameActionType> {
    static constexpr std::string_view NAME = "GameActionType";
    // The size is None plus the actions 1 to 18, which makes 19. It must grow with the list: too
    // many entries do not compile, while too few compile and leave default entries at the end.
    static constexpr std::array<EnumMember<GameActionType>, 19> MEMBERS = {{
        {"None", GameActionType::None},
        {"ITEM_SPAWN", GameActionType::ITEM_SPAWN},
        {"ITEM_CHARGE_BATTERY", GameActionType::ITEM_CHARGE_BATTERY},
        {"ORDER_COMPLETE", GameActionType::ORDER_COMPLETE},
        {"USE_ENERGY", GameActionType::USE_ENERGY},
        {"USE_DIA", GameActionType::USE_DIA},
        {"MERGE", GameActionType::MERGE},
        {"COLLECTION_REGISTER", GameActionType::COLLECTION_REGISTER},
        {"COLLECTION_REWARDED", GameActionType::COLLECTION_REWARDED},
        {"LOGIN", GameActionType::LOGIN},
        {"UNLOCK_BUBBLE", GameActionType::UNLOCK_BUBBLE},
        {"USE_MAGICITEM", GameActionType::USE_MAGICITEM},
        {"SHOW_AD", GameActionType::SHOW_AD},
        {"ADD_EXP", GameActionType::ADD_EXP},
        {"USE_GOLD", GameActionType::USE_GOLD},
        {"SPIN_ROULETTE", GameActionType::SPIN_ROULETTE},
        {"OPEN_SHOP", GameActionType::OPEN_SHOP},
        {"MINIBOARD_MERGE", GameActionType::MINIBOARD_MERGE},
        {"MINIBOARD_ITEM_SPAWN", GameActionType::MINIBOARD_ITEM_SPAWN},
    }};
};
