/*
 * Turns ads settings JSON into a settings object, either through FromJson or through the reader
 * that RegisterType hands to the settings types; both run the same Read. Read passes the value
 * already held as the fallback, so an absent plain field keeps its default. The condition list and
 * the two unit id blocks are instead built anew and replace what was held.
 */
#include "services/ads/AdsSettingSO.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/base/Log.h"
#include "services/ads/InterstitialCondition.h"

namespace {

AdProviderType ReadProvider(const eng::Json& json, std::string_view key, AdProviderType fallback) {
    std::string name = eng::JsonGet<std::string>(json, key, "");
    // An empty name keeps the fallback, but an unknown one does not: with Mediation as the
    // fallback, "" gives Mediation while "Foo" is logged and gives None.
    if (name.empty()) return fallback;
    if (auto type = ParseAdProviderType(name)) return *type;
    eng::Log::WarningF("[AdsSettingSO] '{}' is not a provider type ({}); using None", name, key);
    return AdProviderType::None;
}

} // namespace

AdConditionList ReadAdConditions(const eng::Json* paths) {
    AdConditionList conditions;
    if (!paths || !paths->is_array()) return conditions;
    // Must come before the loop, because the assets loaded there may be InterstitialCondition
    // files, which need their type registered to be read.
    InterstitialCondition::RegisterType();
    for (const auto& entry : *paths) {
        if (!entry.is_string()) continue;
        auto condition = eng::Resources::Load<CustomAdsConditionSO>(entry.get<std::string>());
        // An entry that was not loaded is left out rather than stored as null. A null entry would
        // count as not matched and make an AllMatched list fail for good.
        if (condition)
            conditions.push_back(std::move(condition));
        else
            eng::Log::WarningF("[AdsSettingSO] condition '{}' was not loaded", entry.get<std::string>());
    }
    return conditions;
}

// The comparison is exact and case-sensitive. Other text falls back without a log line, so
// "anymatched" with the fallback AllMatched gives AllMatched.
AdConditionType ReadAdConditionType(const eng::Json& json, std::string_view key, AdConditionType fallback) {
    std::string name = eng::JsonGet<std::string>(json, key, "");
    if (name == "AllMatched") return AdConditionType::AllMatched;
    if (name == "AnyMatched") return AdConditionType::AnyMatched;
    return fallback;
}

MediationDefine MediationDefine::FromJson(const eng::Json& json) {
    MediationDefine define;
    define._aosInterstitialID = eng::JsonGet<std::string>(json, "aosInterstitialID", "");
    define._iosInterstitialID = eng::JsonGet<std::string>(json, "iosInterstitialID", "");
    define._aosRewardID = eng::JsonGet<std::string>(json, "aosRewardID", "");
    define._iosRewardID = eng::JsonGet<std::string>(json, "iosRewardID", "");
    define._aosBannerID = eng::JsonGet<std::string>(json, "aosBannerID", "");
    define._iosBannerID = eng::JsonGet<std::string>(json, "iosBannerID", "");
    return define;
}

AppOpenDefine AppOpenDefine::FromJson(const eng::Json& json) {
    AppOpenDefine define;
    define._androidAppOpenID = eng::JsonGet<std::string>(json, "androidAppOpenID", "");
    define._iosAppOpenID = eng::JsonGet<std::string>(json, "iosAppOpenID", "");
    define._appOpenAdInterval = eng::JsonGet(json, "appOpenAdInterval", DEFAULT_INTERVAL);
    define._appOpenConditions = ReadAdConditions(eng::JsonFind(json, "appOpenConditions"));
    define._appOpenConditionType =
        ReadAdConditionType(json, "appOpenConditionType", AdConditionType::AllMatched);
    return define;
}

void AdsSettingSO::Read(AdsSettingSO& s, const eng::Json& json) {
    s._appOpenType = ReadProvider(json, "appOpenType", s._appOpenType);
    s._interstitialType = ReadProvider(json, "interstitialType", s._interstitialType);
    s._rewardedType = ReadProvider(json, "rewardedType", s._rewardedType);
    s._bannerType = ReadProvider(json, "bannerType", s._bannerType);
    s._loadAdsMaxAttempts = eng::JsonGet(json, "loadAdsMaxAttempts", s._loadAdsMaxAttempts);
    s._initializeTimeOut = eng::JsonGet(json, "initializeTimeOut", s._initializeTimeOut);
    s._delayInvokeDuration = eng::JsonGet(json, "delayInvokeDuration", s._delayInvokeDuration);
    s._interstitialStartDelay = eng::JsonGet(json, "interstitialStartDelay", s._interstitialStartDelay);
    s._interstitialInterval = eng::JsonGet(json, "interstitialInterval", s._interstitialInterval);
    s._autoShowInterstitial = eng::JsonGet(json, "autoShowInterstitial", s._autoShowInterstitial);
    // Assigned even when the key is absent. The list is then empty, which IsConditionListMatched
    // treats as passed.
    s._interstitialConditions = ReadAdConditions(eng::JsonFind(json, "interstitialConditions"));
    s._interstitialConditionType =
        ReadAdConditionType(json, "interstitialConditionType", s._interstitialConditionType);
    // An absent block leaves the current ids alone. A present one replaces the whole object, so an
    // id it omits becomes empty; the app-open block below follows the same rule.
    if (const eng::Json* define = eng::JsonFind(json, "mediationDefine"))
        s._mediationDefine = MediationDefine::FromJson(*define);
    if (const eng::Json* define = eng::JsonFind(json, "appOpenDefine"))
        s._appOpenDefine = AppOpenDefine::FromJson(*define);
}

std::shared_ptr<AdsSettingSO> AdsSettingSO::FromJson(const eng::Json& json) {
    auto settings = std::make_shared<AdsSettingSO>();
    Read(*settings, json);
    return settings;
}

void AdsSettingSO::RegisterType() {
    if (eng::SettingsTypes::IsRegistered(TYPE_NAME)) return;
    eng::SettingsTypes::Register<AdsSettingSO>(TYPE_NAME, &AdsSettingSO::Read);
}
