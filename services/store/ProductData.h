#pragma once
/// What the store tells of one product: its price in the store's currency and the texts to show.
#include <string>

#include "engine/base/Decimal.h"

/// Empty (IsValid false) while the store is not ready or does not sell the product.
struct ProductData {
    eng::Decimal Price;
    /// ISO 4217 ("KRW", "USD").
    std::string ISOCurrencyCode;
    /// As the store shows it ("₩1,100").
    std::string LocalizedPriceString;
    std::string LocalizedTitle;

    bool IsValid() const { return !ISOCurrencyCode.empty(); }
};
