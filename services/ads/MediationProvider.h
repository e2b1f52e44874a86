#pragma once
/// The one ad provider: the ad-mediation service, with a rewarded channel built once its SDK has started.
#include <memory>
#include <string>

#include "services/ads/AdProvider.h"
#include "services/ads/MediationBanner.h"
#include "services/ads/MediationInterstitial.h"
#include "services/ads/MediationReward.h"

/// Only the rewarded channel is ever built, so interstitial and banner operations find no channel: they do
/// nothing, and an interstitial show is answered with failure. Unit ids are the Android ids of the ads
/// settings. Main thread.
class MediationProvider final : public AdProvider {
public:
    MediationProvider() : AdProvider(AdProviderType::Mediation) {}
    ~MediationProvider() override;

    /// Waits, checking each frame, until PlatformMediation reports the SDK started (then builds the rewarded
    /// channel, loads and gives true) or InitializeTimeOut seconds of game time have passed (false).
    eng::Task<bool> InitializeProviderAsync() override;
    void ShowAppOpen() override {}
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void RequestInterstitial() override;
    /// Without a channel the show is answered with failure at once (through the facade's queue).
    void ShowInterstitial(AdvertisementCallback callback) override;
    bool IsInterstitialLoaded() override;
    void RequestRewardedVideo() override;
    /// Without a channel (start still running or timed out) the show is answered with failure at once.
    void ShowRewardedVideo(AdvertisementCallback callback) override;
    bool IsRewardedVideoLoaded() override;
    void RequestBanner();

    std::string GetBannerUnitId() const;
    std::string GetInterstitialUnitId() const;
    std::string GetRewardedVideoUnitId() const;

    /// The rewarded channel, null until the SDK started (tests).
    MediationReward* RewardChannel() const { return _reward.get(); }

private:
    void OnSuccessInterstitial();
    void OnFailureInterstitial();
    void OnSuccessRewardedVideo();
    void OnFailureRewardedVideo();
    void UnregisterInterstitial();
    void UnregisterReward();
    std::weak_ptr<MediationProvider> Weak();

    std::shared_ptr<MediationInterstitial> _interstitial;
    std::unique_ptr<MediationBanner> _banner;
    std::shared_ptr<MediationReward> _reward;
    bool _isInterstitialEventRegistered = false;
    bool _isRewardEventRegistered = false;
};
