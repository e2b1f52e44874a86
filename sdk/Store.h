#pragma once
/// The in-app store as the game calls it: readiness, product data, purchases and their callbacks.
#include "engine/base/Decimal.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sdk {

enum class ProductType : uint8_t { Consumable, NonConsumable, Subscription };
/// "Consumable", "NonConsumable", "Subscription".
const char* ProductTypeName(ProductType type);

/// What the store shows of a product, in the player's store currency.
struct ProductMetadata {
    eng::Decimal price;
    /// ISO 4217 ("KRW", "USD").
    std::string isoCurrencyCode;
    /// As the store shows it ("₩1,100").
    std::string priceText;
    std::string title;
};

struct Product {
    /// The store-independent product id (the game's sku).
    std::string id;
    ProductType type = ProductType::Consumable;
    ProductMetadata metadata;
};

/// One completed purchase.
struct PurchaseRecord {
    Product product;
    /// Unique per purchase; the purchase stays unfinished (and is delivered again at the next start) until
    /// FinishTransaction is called with it.
    std::string transactionId;
};

enum class PurchaseFailureReason : uint8_t {
    UserCancelled,
    PaymentDeclined,
    ProductUnavailable,
    PurchasingUnavailable,
    ExistingPurchasePending,
    Unknown,
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

/// Every event is raised on the main thread on a frame after the call that caused it.
class IStore {
public:
    virtual ~IStore() = default;

    /// Starts the store; IsInitialized turns true later (unfinished purchases are then delivered again).
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// Nothing while the store is not ready or for an unknown product.
    virtual std::optional<Product> GetProduct(const std::string& productId) const = 0;
    /// Ignored while the store is not ready. Otherwise LoadingShown, then either PurchaseCompleted and
    /// PurchaseCompletedWithRecord (in either order) or PurchaseFailed, then LoadingHidden.
    virtual void Purchase(const std::string& productId) = 0;
    /// The game has granted and saved the purchase; the store forgets it.
    virtual void FinishTransaction(const std::string& transactionId) = 0;

    virtual eng::Event<const std::string&>& PurchaseCompleted() = 0;
    virtual eng::Event<const PurchaseRecord&>& PurchaseCompletedWithRecord() = 0;
    virtual eng::Event<const std::string&, PurchaseFailureReason>& PurchaseFailed() = 0;
    /// The product id of the purchase in progress.
    virtual eng::Event<const std::string&>& LoadingShown() = 0;
    /// The product id, and whether the purchase completed.
    virtual eng::Event<const std::string&, bool>& LoadingHidden() = 0;
};

} // namespace sdk
