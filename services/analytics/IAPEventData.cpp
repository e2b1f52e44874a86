/*
 * Gathers a purchase in a builder and copies it into a record without setters, leaving the builder
 * usable for further records.
 */
#include "services/analytics/IAPEventData.h"

IAPEventData::Builder& IAPEventData::Builder::SetRevenue(eng::Decimal revenue, std::string currency) {
    // Amount and currency are set in one call so that neither changes without the other.
    Revenue = revenue;
    Currency = std::move(currency);
    return *this;
}

IAPEventData::Builder& IAPEventData::Builder::SetAttributes(sdk::Properties attributes) {
    Attributes = std::move(attributes);
    return *this;
}

IAPEventData::Builder& IAPEventData::Builder::AddAttribute(const std::string& key, sdk::Properties value) {
    // A null or other non-map value from SetAttributes gives way to an empty map here.
    if (!Attributes.is_object()) Attributes = sdk::NoProperties();
    Attributes[key] = std::move(value);
    return *this;
}

IAPEventData IAPEventData::Builder::Build() const {
    IAPEventData data;
    data._storeKey = StoreKey;
    data._product = Product;
    data._revenue = Revenue;
    data._currency = Currency;
    // Derived from the product, so the id cannot differ from the one inside Product().
    data._productId = Product.id;
    data._attributes = Attributes.is_object() ? Attributes : sdk::NoProperties();
    return data;
}
