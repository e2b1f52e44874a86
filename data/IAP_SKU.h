/*
 * Gathers the product ids as compile-time text views over string literals, so they need no
 * allocation, no instance and no set-up order. The words in an id often differ from those in its
 * constant, so an id can't be rebuilt from the constant's name and code should go through the
 * constant. Store ids are matched as exact text, so changing a character names another product.
 */
#pragma once
/// The store's product ids.
#include <string_view>

class IAP_SKU {
public:
    static constexpr std::string_view DIA_PRODUCT_1 = "xqr_dia_01";
    static constexpr std::string_view DIA_PRODUCT_2 = "xqr_dia_02";
    static constexpr std::string_view DIA_PRODUCT_3 = "xqr_dia_03";
    static constexpr std::string_view DIA_PRODUCT_4 = "xqr_dia_04";
    static constexpr std::string_view DIA_PRODUCT_5 = "xqr_dia_05";
    static constexpr std::string_view DIA_PRODUCT_6 = "xqr_dia_06";
    // The two pack families put "pack" before the kind, unlike their constants: ENERGY_PACK_01 is
    // "xqr_pack_energy_01".
    static constexpr std::string_view ENERGY_PACK_01 = "xqr_pack_energy_01";
    static constexpr std::string_view ENERGY_PACK_02 = "xqr_pack_energy_02";
    static constexpr std::string_view DIA_PACK_01 = "xqr_pack_dia_01";
    static constexpr std::string_view DIA_PACK_02 = "xqr_pack_dia_02";
    static constexpr std::string_view PASS_LEVEL = "xqr_pass_level_0";
    static constexpr std::string_view PASS_MERGE = "xqr_pass_merge_0";
    static constexpr std::string_view PASS_ORDER = "xqr_pass_order_0";
    // This id carries no "pkg" part, so a test on the text for packages would not find it.
    static constexpr std::string_view PKG_ONLY_ONE_CHANCE = "xqr_only_one_chance";
    static constexpr std::string_view MINI_DIA_PKG = "xqr_miniboard_dia_pkg";
    static constexpr std::string_view MINI_ENERGY_PKG = "xqr_miniboard_energy_pkg";
    static constexpr std::string_view MINI_FESTIVAL_1 = "xqr_miniboard_festival_1";
    static constexpr std::string_view MINI_FESTIVAL_2 = "xqr_miniboard_festival_2";
    static constexpr std::string_view MINI_FESTIVAL_3 = "xqr_miniboard_festival_3";
    static constexpr std::string_view MINI_FESTIVAL_4 = "xqr_miniboard_festival_4";
    static constexpr std::string_view MINI_FESTIVAL_5 = "xqr_miniboard_festival_5";
};
