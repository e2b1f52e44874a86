/*
 * Forwards each ad event to its listeners and, for displayed or closed interstitials and closed
 * app-open ads, then restarts the pacing clock in ADS. Listeners run first, so during their call
 * they still see the old pacing time.
 */
#include "services/ads/ADSCallback.h"

#include "services/ads/ADS.h"

void ADSCallback::RaiseAdRevenueMediation(const sdk::AdInfo& adInfo, AdvertisementType type) {
    _adRevenueMediation.Raise(adInfo, type);
}

void ADSCallback::RaiseAdProviderInitialized(AdProviderType providerType) {
    _adProviderInitialized.Raise(providerType);
}

void ADSCallback::RaiseAdLoaded(AdProviderType providerType, AdvertisementType adType) {
    _adLoaded.Raise(providerType, adType);
}

void ADSCallback::RaiseAdDisplayed(AdProviderType providerType, AdvertisementType adType) {
    _adDisplayed.Raise(providerType, adType);
    if (adType == AdvertisementType::Interstitial) ADS::ResetInterstitialDelayTime();
}

void ADSCallback::RaiseAdClosed(AdProviderType providerType, AdvertisementType adType) {
    _adClosed.Raise(providerType, adType);
    // Replaces the time set on display, so the interval ends up counted from the close: shown at
    // 100 s and closed at 130 s with an interval of 60, the next is allowed after 190 s.
    if (adType == AdvertisementType::Interstitial) ADS::ResetInterstitialDelayTime();
}

void ADSCallback::RaiseAppOpenClosed(AdProviderType providerType) {
    _appOpenClosed.Raise(providerType);
    ADS::ResetAppOpenDelayTime();
}

void ADSCallback::RaiseShowLoading() {
    _delayInvokeStarted.Raise();
}

void ADSCallback::RaiseHideLoading() {
    _delayInvokeFinished.Raise();
}

void ADSCallback::ResetForTests() {
    _adRevenueMediation.Clear();
    _adProviderInitialized.Clear();
    _adLoaded.Clear();
    _adDisplayed.Clear();
    _adClosed.Clear();
    _appOpenClosed.Clear();
    _delayInvokeStarted.Clear();
    _delayInvokeFinished.Clear();
}
