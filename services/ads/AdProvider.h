#pragma once
/// The contract of one ad network behind the facade: start, load, readiness and show of each format.
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "services/ads/AdProviderType.h"
#include "services/ads/AdsSettingSO.h"
#include "services/ads/MonetizationSettingSO.h"

/// Results reach the requester through the facade's waiting request, not through the callback arguments.
/// Main thread.
class AdProvider : public std::enable_shared_from_this<AdProvider> {
public:
    using AdvertisementCallback = std::function<void(bool isSuccess)>;

    explicit AdProvider(AdProviderType providerType) : _providerType(providerType) {}
    virtual ~AdProvider() = default;
    AdProvider(const AdProvider&) = delete;
    AdProvider& operator=(const AdProvider&) = delete;

    AdProviderType ProviderType() const { return _providerType; }
    bool IsInitialized() const { return _isInitialized; }
    const std::shared_ptr<MonetizationSettingSO>& MonetizationSetting() const { return _monetizationSetting; }
    const std::shared_ptr<AdsSettingSO>& AdsSetting() const { return _adsSetting; }

    /// Keeps the monetization settings and their ads settings.
    void LinkSettings(std::shared_ptr<MonetizationSettingSO> monetizationSetting);
    /// True at once when started before; else the provider's own start, which on success marks the provider
    /// started and raises ADSCallback::OnAdProviderInitialized. A false start may be tried again.
    eng::Task<bool> InitializeAsync();

    virtual eng::Task<bool> InitializeProviderAsync() = 0;
    virtual void ShowAppOpen() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial(AdvertisementCallback callback) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual void ShowRewardedVideo(AdvertisementCallback callback) = 0;
    virtual bool IsRewardedVideoLoaded() = 0;

private:
    AdProviderType _providerType;
    bool _isInitialized = false;
    std::shared_ptr<MonetizationSettingSO> _monetizationSetting;
    std::shared_ptr<AdsSettingSO> _adsSetting;
};
