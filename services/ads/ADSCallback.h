#pragma once
/// Static events of the ad layer: provider start, ad life-cycle steps, delayed-show loading and ad revenue.
#include "engine/core/Event.h"
#include "sdk/AdMediation.h"
#include "services/ads/AdProviderType.h"
#include "services/ads/AdvertisementType.h"

/// A throwing listener is logged and the others still run. Main thread.
class ADSCallback {
public:
    /// The mediation SDK's ad information of one paid impression, with its format.
    static eng::Event<const sdk::AdInfo&, AdvertisementType>& OnAdRevenueMediation() {
        return _adRevenueMediation;
    }
    static eng::Event<AdProviderType>& OnAdProviderInitialized() { return _adProviderInitialized; }
    static eng::Event<AdProviderType, AdvertisementType>& OnAdLoaded() { return _adLoaded; }
    static eng::Event<AdProviderType, AdvertisementType>& OnAdDisplayed() { return _adDisplayed; }
    static eng::Event<AdProviderType, AdvertisementType>& OnAdClosed() { return _adClosed; }
    static eng::Event<AdProviderType>& OnAppOpenClosed() { return _appOpenClosed; }
    /// A show was put off by the invoke delay.
    static eng::Event<>& OnDelayInvokeStarted() { return _delayInvokeStarted; }
    /// The put-off show has been started.
    static eng::Event<>& OnDelayInvokeFinished() { return _delayInvokeFinished; }

    static void RaiseAdRevenueMediation(const sdk::AdInfo& adInfo, AdvertisementType type);
    static void RaiseAdProviderInitialized(AdProviderType providerType);
    static void RaiseAdLoaded(AdProviderType providerType, AdvertisementType adType);
    /// Interstitials also restart the interstitial pacing.
    static void RaiseAdDisplayed(AdProviderType providerType, AdvertisementType adType);
    /// Interstitials also restart the interstitial pacing.
    static void RaiseAdClosed(AdProviderType providerType, AdvertisementType adType);
    /// Also restarts the app-open pacing.
    static void RaiseAppOpenClosed(AdProviderType providerType);
    static void RaiseShowLoading();
    static void RaiseHideLoading();

    /// Drops every listener (tests).
    static void ResetForTests();

private:
    static inline eng::Event<const sdk::AdInfo&, AdvertisementType> _adRevenueMediation;
    static inline eng::Event<AdProviderType> _adProviderInitialized;
    static inline eng::Event<AdProviderType, AdvertisementType> _adLoaded;
    static inline eng::Event<AdProviderType, AdvertisementType> _adDisplayed;
    static inline eng::Event<AdProviderType, AdvertisementType> _adClosed;
    static inline eng::Event<AdProviderType> _appOpenClosed;
    static inline eng::Event<> _delayInvokeStarted;
    static inline eng::Event<> _delayInvokeFinished;
};
