#pragma once
/// The game's door to the in-app store: readiness, product data, purchases and the acknowledgement of a
/// purchase once it is granted and saved. The store's events reach the game through IAPCallback.
#include <string>

#include "services/store/ProductData.h"

namespace sdk {
class IStore;
}

/// Static and main-thread only; keeps no state of its own. Before Initialize the store counts as not ready.
class IAP {
public:
    /// Starts the store and routes its events to IAPCallback, once per store.
    static void Initialize();
    /// The store has started (unfinished purchases of an earlier run are then delivered again).
    static bool IsInitialized();
    /// Empty while the store is not ready or does not sell the product.
    static ProductData GetProductData(const std::string& sku);
    /// Starts the store's purchase of the product; nothing while the store is not ready.
    static void PurchaseProduct(const std::string& sku);
    /// The purchase is granted and saved: the store stops delivering it.
    static void FinishTransaction(const std::string& transactionId);

private:
    static sdk::IStore& Store();
    /// Whether this store's events reach IAPCallback, which Initialize does first.
    static bool IsRouted(sdk::IStore& store);
    static void Route(sdk::IStore& store);
};
