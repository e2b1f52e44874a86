/*
 * Runs the mediation banner and reports its revenue. Load creates the banner and subscribes to the
 * revenue event, while Show and Hide call the SDK only when the shown flag changes.
 */
#include "services/ads/MediationBanner.h"

#include "sdk/Sdk.h"
#include "services/ads/ADSCallback.h"

MediationBanner::~MediationBanner() {
    // The revenue handler captures a raw this, so it must be removed before the object goes.
    if (_registered) UnregisterEvents();
}

void MediationBanner::Load(const std::string& unitId) {
    if (_activateBanner) return;
    sdk::IAdMediation& mediation = sdk::Sdk::Mediation();
    mediation.CreateBanner(unitId, sdk::BannerPosition::BottomCenter);
    // Alpha 0 makes the background fully transparent.
    mediation.SetBannerBackgroundColor(unitId, eng::Color{0, 0, 0, 0});
    RegisterEvents();
}

void MediationBanner::Show(const std::string& unitId) {
    if (_activateBanner) return;
    _activateBanner = true;
    sdk::Sdk::Mediation().ShowBanner(unitId);
}

void MediationBanner::Hide(const std::string& unitId) {
    if (!_activateBanner) return;
    _activateBanner = false;
    sdk::Sdk::Mediation().HideBanner(unitId);
}

void MediationBanner::Destroy(const std::string& unitId) {
    sdk::Sdk::Mediation().DestroyBanner(unitId);
}

void MediationBanner::RegisterEvents() {
    // Load can run again while the banner is hidden; a second handler would report each payment
    // twice.
    if (_registered) return;
    _registered = true;
    sdk::Sdk::Mediation().BannerRevenuePaid().Add(
        this,
        [this](const std::string& unitId, const sdk::AdInfo& info) { OnAdRevenuePaidEvent(unitId, info); });
}

void MediationBanner::UnregisterEvents() {
    _registered = false;
    sdk::Sdk::Mediation().BannerRevenuePaid().RemoveAllOf(this);
}

void MediationBanner::OnAdRevenuePaidEvent(const std::string&, const sdk::AdInfo& adInfo) {
    ADSCallback::RaiseAdRevenueMediation(adInfo, AdvertisementType::Banner);
}
