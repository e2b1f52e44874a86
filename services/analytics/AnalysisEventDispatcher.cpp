/*
 * Connects the ad layer's revenue event and the store's purchase event to Analysis. Initialize
 * subscribes according to the two switches, the callbacks pass each event on, and OnDisable
 * unsubscribes by the same switches.
 */
#include "services/analytics/AnalysisEventDispatcher.h"

#include "engine/base/Platform.h"
#include "sdk/Sdk.h"
#include "services/ads/ADSCallback.h"
#include "services/analytics/Analysis.h"

void AnalysisEventDispatcher::Initialize(const AnalysisSettings& settings) {
    // A copy is kept because OnDisable needs the same switches later, when the caller's object may
    // be gone.
    _settings = settings;
    if (_settings.AutoSendADSRevenue)
        ADSCallback::OnAdRevenueMediation().Add(this, &AnalysisEventDispatcher::RevenueCallback);
    if (_settings.AutoSendIAPRevenue)
        sdk::Sdk::Store().PurchaseCompletedWithRecord().Add(this,
                                                            &AnalysisEventDispatcher::RevenueIAPCallback);
}

// Removes just what Initialize added. A component disabled before Initialize has both switches
// false and removes nothing.
void AnalysisEventDispatcher::OnDisable() {
    if (_settings.AutoSendADSRevenue)
        ADSCallback::OnAdRevenueMediation().Remove(this, &AnalysisEventDispatcher::RevenueCallback);
    if (_settings.AutoSendIAPRevenue)
        sdk::Sdk::Store().PurchaseCompletedWithRecord().Remove(this,
                                                               &AnalysisEventDispatcher::RevenueIAPCallback);
}

void AnalysisEventDispatcher::RevenueCallback(const sdk::AdInfo& adInfo,
                                              AdvertisementType advertisementType) {
    Analysis::LogMediationRevenue(adInfo, advertisementType);
}

// The purchase record carries no store key here, so the key is worked out from the running
// platform for each purchase.
void AnalysisEventDispatcher::RevenueIAPCallback(const sdk::PurchaseRecord& purchase) {
    Analysis::LogIAPEvent(StoreKey(), purchase);
}

std::string AnalysisEventDispatcher::StoreKey() {
    return eng::Platform::PlatformName() == "Android" ? "GooglePlay" : "AppleAppStore";
}
