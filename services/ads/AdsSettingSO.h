#pragma once
/// The ads settings: provider per ad format, load, delay and pacing values, conditions and unit ids.
#include <memory>
#include <string>

#include "engine/assets/SettingsAsset.h"
#include "engine/base/Json.h"
#include "services/ads/AdConditionType.h"
#include "services/ads/AdProviderType.h"
#include "services/ads/CustomAdsConditionSO.h"

/// Ad unit ids of the mediation provider; only the Android ids are handed out.
class MediationDefine {
public:
    const std::string& InterstitialID() const { return _aosInterstitialID; }
    const std::string& RewardID() const { return _aosRewardID; }
    const std::string& BannerID() const { return _aosBannerID; }

    /// {"aosInterstitialID", "iosInterstitialID", "aosRewardID", "iosRewardID", "aosBannerID",
    /// "iosBannerID"}.
    static MediationDefine FromJson(const eng::Json& json);

private:
    std::string _aosInterstitialID;
    std::string _iosInterstitialID;
    std::string _aosRewardID;
    std::string _iosRewardID;
    std::string _aosBannerID;
    std::string _iosBannerID;
};

/// App-open unit ids, the pause after an app-open ad and its condition list.
class AppOpenDefine {
public:
    static constexpr int DEFAULT_INTERVAL = 60;

    const std::string& AndroidAppOpenID() const { return _androidAppOpenID; }
    const std::string& IosAppOpenID() const { return _iosAppOpenID; }
    /// Seconds after an app-open ad closes before the next may run.
    int AppOpenAdInterval() const { return _appOpenAdInterval; }
    const AdConditionList& AppOpenConditions() const { return _appOpenConditions; }
    AdConditionType AppOpenConditionType() const { return _appOpenConditionType; }

    /// {"androidAppOpenID", "iosAppOpenID", "appOpenAdInterval", "appOpenConditions": [resource paths],
    /// "appOpenConditionType"}.
    static AppOpenDefine FromJson(const eng::Json& json);

private:
    std::string _androidAppOpenID;
    std::string _iosAppOpenID;
    int _appOpenAdInterval = DEFAULT_INTERVAL;
    AdConditionList _appOpenConditions;
    AdConditionType _appOpenConditionType = AdConditionType::AllMatched;
};

/// A new object has every provider None (nothing is enabled), no retries, a 10 s start time-out, no delays
/// and no conditions. Read from a settings file of type "AdsSettingSO"; condition entries are resource paths
/// of condition assets. Not changed after loading except by SetInterstitialConditions.
class AdsSettingSO final : public eng::SettingsAsset {
public:
    static constexpr const char* TYPE_NAME = "AdsSettingSO";
    static constexpr float DEFAULT_INITIALIZE_TIMEOUT = 10;

    AdProviderType AppOpenType() const { return _appOpenType; }
    AdProviderType InterstitialType() const { return _interstitialType; }
    AdProviderType RewardedType() const { return _rewardedType; }
    AdProviderType BannerType() const { return _bannerType; }
    /// Failed loads retried before a channel gives up (0: no retry).
    int LoadAdsMaxAttempts() const { return _loadAdsMaxAttempts; }
    /// Seconds of game time a provider waits for its SDK at start.
    float InitializeTimeOut() const { return _initializeTimeOut; }
    /// Seconds between a show request and the provider call (0: none).
    float DelayInvokeDuration() const { return _delayInvokeDuration; }
    /// No interstitial before this much game time after configuration.
    float InterstitialStartDelay() const { return _interstitialStartDelay; }
    /// Seconds between interstitials.
    float InterstitialInterval() const { return _interstitialInterval; }
    bool AutoShowInterstitial() const { return _autoShowInterstitial; }
    /// The interstitial gate; a non-empty, matched list also answers rewarded requests without an ad.
    const AdConditionList& InterstitialConditions() const { return _interstitialConditions; }
    AdConditionType InterstitialConditionType() const { return _interstitialConditionType; }
    const MediationDefine& GetMediationDefine() const { return _mediationDefine; }
    const AppOpenDefine& GetAppOpenDefine() const { return _appOpenDefine; }

    /// Replaces the interstitial condition list (tests and tools).
    void SetInterstitialConditions(AdConditionList conditions) {
        _interstitialConditions = std::move(conditions);
    }

    /// The settings of `json`; a missing or mistyped field keeps its default, an unknown provider name or an
    /// unloadable condition is logged and skipped.
    static std::shared_ptr<AdsSettingSO> FromJson(const eng::Json& json);
    /// Makes "AdsSettingSO" files readable; repeated calls do nothing.
    static void RegisterType();

private:
    static void Read(AdsSettingSO& settings, const eng::Json& json);

    AdProviderType _appOpenType = AdProviderType::None;
    AdProviderType _interstitialType = AdProviderType::None;
    AdProviderType _rewardedType = AdProviderType::None;
    AdProviderType _bannerType = AdProviderType::None;
    int _loadAdsMaxAttempts = 0;
    float _initializeTimeOut = DEFAULT_INITIALIZE_TIMEOUT;
    float _delayInvokeDuration = 0;
    float _interstitialStartDelay = 0;
    float _interstitialInterval = 0;
    bool _autoShowInterstitial = false;
    AdConditionList _interstitialConditions;
    AdConditionType _interstitialConditionType = AdConditionType::AllMatched;
    MediationDefine _mediationDefine;
    AppOpenDefine _appOpenDefine;
};

/// The conditions named by a JSON array of resource paths (InterstitialCondition files are readable).
AdConditionList ReadAdConditions(const eng::Json* paths);
/// "AllMatched" or "AnyMatched" under `key`; the fallback otherwise.
AdConditionType ReadAdConditionType(const eng::Json& json, std::string_view key, AdConditionType fallback);
