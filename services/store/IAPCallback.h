#pragma once
/// The store's reports to the game: purchases completed or failed, and the start and end of the store's own
/// processing. Every event is raised on the main thread, on a frame after the call that caused it.
#include <string>

#include "engine/core/Event.h"
#include "sdk/Store.h"

class IAPCallback {
public:
    /// The product id of a completed purchase; the buy buttons listen.
    static inline eng::Event<const std::string&> OnPurchaseCompleted;
    /// Once per completed purchase (again after a restart while the purchase is unfinished): product, its
    /// store data and the transaction id.
    static inline eng::Event<const sdk::PurchaseRecord&> OnPurchaseCompletedWithArgs;
    /// The product id and why it failed (cancelled by the player included).
    static inline eng::Event<const std::string&, sdk::PurchaseFailureReason> OnPurchaseFailed;
    /// The product id whose purchase the store starts processing.
    static inline eng::Event<const std::string&> OnShowLoading;
    /// The product id, and whether the purchase completed.
    static inline eng::Event<const std::string&, bool> OnHideLoading;

    /// Drops every handler (tests).
    static void ResetForTests() {
        OnPurchaseCompleted.Clear();
        OnPurchaseCompletedWithArgs.Clear();
        OnPurchaseFailed.Clear();
        OnShowLoading.Clear();
        OnHideLoading.Clear();
    }
};
