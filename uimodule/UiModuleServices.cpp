/*
 * Passes the module's ad and store requests to the functions in the static hooks and answers by
 * itself when a hook is empty. The yes/no questions then give false, and a rewarded ad falls
 * through to UiServices, which has its own hook and default.
 */
#include "uimodule/UiModuleServices.h"

#include "ui/UiServices.h"

namespace uimodule {

bool UiModuleServices::CanShowAds() {
    return AdsAvailable && AdsAvailable();
}

void UiModuleServices::Interstitial(AdResult onResult, bool ignoreCondition) {
    if (ShowInterstitial) {
        ShowInterstitial(std::move(onResult), ignoreCondition);
        return;
    }
    // The caller still gets its answer, so a flow waiting for the ad can go on. The callback may
    // be empty, and calling an empty one would throw.
    if (onResult) onResult(false);
}

void UiModuleServices::RewardVideo(AdResult onResult) {
    if (ShowRewardVideo) {
        ShowRewardVideo(std::move(onResult));
        return;
    }
    UiServices::ShowRewardVideoOrFail(std::move(onResult));
}

void UiModuleServices::AdShown() {
    if (RestartAdPacing) RestartAdPacing();
}

bool UiModuleServices::StoreReady() {
    return PreferenceStoreReady && PreferenceStoreReady();
}

void UiModuleServices::Reset() {
    AdsAvailable = nullptr;
    ShowInterstitial = nullptr;
    ShowRewardVideo = nullptr;
    RestartAdPacing = nullptr;
    PreferenceStoreReady = nullptr;
}

} // namespace uimodule
