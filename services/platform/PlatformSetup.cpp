#include "services/platform/PlatformSetup.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetProbes.h"
#include "sdk/AdOverlay.h"
#include "sdk/PurchaseDialog.h"
#include "sdk/Sdk.h"
#include "services/ads/MonetizationSettingSO.h"
#include "services/platform/PlatformSdkSettings.h"

namespace {

void LoadStoreProducts(sdk::StoreStandIn& store) {
    auto settings = MonetizationSettingSO::Load();
    // The null test must come first, as the second test reads through the pointer.
    if (!settings || settings->IAPSetting().empty()) {
        eng::Log::Warning(
            "[PlatformSetup] No product list in the monetization settings; the store sells nothing.");
        return;
    }
    // The setting holds the resource path of the list, not the products themselves.
    auto products = eng::Resources::LoadText(settings->IAPSetting());
    if (!products) return;
    if (auto loaded = store.LoadProducts(products->Text()); !loaded)
        eng::Log::WarningF("[PlatformSetup] The product list '{}' was not loaded: {}", settings->IAPSetting(),
                           loaded.ErrorText());
}

} // namespace

void ConfigureDesktopPlatform(bool headless) {
    PlatformSdkSettings::Set(sdk::SdkSettings::Load());
    sdk::SdkStandIns& standIns = sdk::Sdk::StandIns();
    // Passed as a function that reads the reachability at each call, so a network change after
    // set-up is seen.
    standIns.mediation.SetNetworkCheck(
        [] { return eng::NetProbes::Reachability()->Current() != eng::NetworkReachability::NotReachable; });
    if (!headless) {
        standIns.mediation.SetPresenter(std::make_shared<sdk::AdOverlay>());
        standIns.mediation.SetLifecycle(sdk::AdLifecycle::FocusLost);
        standIns.store.SetPresenter(std::make_shared<sdk::PurchaseDialog>());
    }
    LoadStoreProducts(standIns.store);
}
