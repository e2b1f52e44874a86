/*
 * Passes the game's store calls to the SDK's store and the store's events on to IAPCallback. The
 * handlers registered on the store double as the mark that Initialize has run, so no flag is kept
 * here. Queries and purchases first ask IsInitialized, which needs both that mark and the store's
 * own answer. Calls that do store work run through Guarded, which turns a standard exception into
 * a log line and a fallback.
 */
#include "services/store/IAP.h"

#include <exception>

#include "engine/base/Log.h"
#include "sdk/Sdk.h"
#include "services/store/IAPCallback.h"

namespace {

/// The identity under which the store's events are forwarded.
const int ROUTE = 0;

/// Runs a store call; a throwing store is logged and answers the fallback.
template <class F, class R> R Guarded(const char* call, F&& fn, R fallback) {
    // The type of the fallback sets the return type. Calls without a result return a dummy true to
    // fit; exceptions not derived from std::exception pass through.
    try {
        return fn();
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[IAP] {} failed: {}", call, e.what());
    }
    return fallback;
}

} // namespace

sdk::IStore& IAP::Store() {
    return sdk::Sdk::Store();
}

bool IAP::IsRouted(sdk::IStore& store) {
    // One event stands for all five, since Route adds them together.
    return store.PurchaseCompleted().Contains(&ROUTE);
}

void IAP::Route(sdk::IStore& store) {
    // Removing before adding under the same key keeps a single handler per event, so a purchase is
    // not reported twice.
    store.PurchaseCompleted().Remove(&ROUTE);
    store.PurchaseCompleted().Add(&ROUTE,
                                  [](const std::string& sku) { IAPCallback::OnPurchaseCompleted(sku); });
    store.PurchaseCompletedWithRecord().Remove(&ROUTE);
    store.PurchaseCompletedWithRecord().Add(
        &ROUTE, [](const sdk::PurchaseRecord& record) { IAPCallback::OnPurchaseCompletedWithArgs(record); });
    store.PurchaseFailed().Remove(&ROUTE);
    store.PurchaseFailed().Add(&ROUTE, [](const std::string& sku, sdk::PurchaseFailureReason reason) {
        IAPCallback::OnPurchaseFailed(sku, reason);
    });
    store.LoadingShown().Remove(&ROUTE);
    store.LoadingShown().Add(&ROUTE, [](const std::string& sku) { IAPCallback::OnShowLoading(sku); });
    store.LoadingHidden().Remove(&ROUTE);
    store.LoadingHidden().Add(
        &ROUTE, [](const std::string& sku, bool completed) { IAPCallback::OnHideLoading(sku, completed); });
}

void IAP::Initialize() {
    sdk::IStore& store = Store();
    if (IsRouted(store)) return;
    // Routed before the store starts, so the handlers are in place for whatever its start brings.
    Route(store);
    eng::Log::Info("[IAP] Initializing...");
    Guarded(
        "Initialize",
        [&] {
            store.Initialize();
            return true;
        },
        false);
}

bool IAP::IsInitialized() {
    if (!IsRouted(Store())) return false;
    return Guarded(
        "IsInitialized", [] { return Store().IsInitialized(); }, false);
}

ProductData IAP::GetProductData(const std::string& sku) {
    if (!IsInitialized()) return {};
    std::optional<sdk::Product> product = Guarded(
        "GetProductData", [&] { return Store().GetProduct(sku); }, std::optional<sdk::Product>());
    if (!product) return {};
    const sdk::ProductMetadata& m = product->metadata;
    return ProductData{m.price, m.isoCurrencyCode, m.priceText, m.title};
}

void IAP::PurchaseProduct(const std::string& sku) {
    if (!IsInitialized()) {
        eng::Log::WarningF("[IAP] PurchaseProduct({}): the store is not ready", sku);
        return;
    }
    Guarded(
        "PurchaseProduct",
        [&] {
            Store().Purchase(sku);
            return true;
        },
        false);
}

void IAP::FinishTransaction(const std::string& transactionId) {
    // Asks only for routing, not for a started store; an empty id is dropped without a log.
    if (transactionId.empty() || !IsRouted(Store())) return;
    Guarded(
        "FinishTransaction",
        [&] {
            Store().FinishTransaction(transactionId);
            return true;
        },
        false);
}
