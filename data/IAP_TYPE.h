/*
 * Holds the category names as compile-time text; constant and text can differ, as SHORTAGE_IAP is
 * "shortage_popup", so compare through the constants.
 */
#pragma once
/// The store's product categories.
#include <string_view>

class IAP_TYPE {
public:
    static constexpr std::string_view DIA_PRODUCTS = "dia_products";
    static constexpr std::string_view ENERGY_PACKAGE = "energy_pack";
    static constexpr std::string_view DIA_PACKAGE = "dia_pack";
    static constexpr std::string_view PASS = "pass";
    static constexpr std::string_view SHORTAGE_IAP = "shortage_popup";
    static constexpr std::string_view MINIBOARD_PACKAGE = "miniboard";
};
