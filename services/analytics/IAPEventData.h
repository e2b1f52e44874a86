#pragma once
/// One completed purchase for the analytics services: store, product, the price paid with its currency and
/// attributes.
#include <string>

#include "engine/base/Decimal.h"
#include "sdk/Properties.h"
#include "sdk/Store.h"

/// Read-only; made by its Builder. ProductId is the product's store-independent id, empty without product
/// data. Attributes is always an object (possibly empty).
class IAPEventData {
public:
    class Builder;

    const std::string& StoreKey() const { return _storeKey; }
    const sdk::Product& Product() const { return _product; }
    /// The price paid, in the store's currency.
    const eng::Decimal& Revenue() const { return _revenue; }
    /// ISO 4217 code of the revenue's currency.
    const std::string& Currency() const { return _currency; }
    const std::string& ProductId() const { return _productId; }
    const sdk::Properties& Attributes() const { return _attributes; }

private:
    IAPEventData() = default;
    std::string _storeKey;
    sdk::Product _product;
    eng::Decimal _revenue;
    std::string _currency;
    std::string _productId;
    sdk::Properties _attributes = sdk::NoProperties();
};

class IAPEventData::Builder {
public:
    Builder(std::string storeKey, sdk::Product product)
        : StoreKey(std::move(storeKey)), Product(std::move(product)) {}

    Builder& SetRevenue(eng::Decimal revenue, std::string currency);
    /// A JSON null stands for no map.
    Builder& SetAttributes(sdk::Properties attributes);
    /// Creates the map when there is none; a key added again keeps the later value.
    Builder& AddAttribute(const std::string& key, sdk::Properties value);
    /// Copies the fields (the attributes too) and takes ProductId from the product.
    IAPEventData Build() const;

    std::string StoreKey;
    sdk::Product Product;
    eng::Decimal Revenue;
    std::string Currency;
    sdk::Properties Attributes = sdk::NoProperties();
};
