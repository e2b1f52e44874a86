#pragma once
/// What the module asks of the rest of the game, each behind a replaceable function: the start-up wires the
/// ad layer and the preference store in, tests script them.
#include <functional>

namespace uimodule {

class UiModuleServices {
public:
    using AdResult = std::function<void(bool success)>;

    /// Whether ads can be shown at all: monetization switched on and the ad layer started. Default: false.
    static inline std::function<bool()> AdsAvailable;
    /// Shows an interstitial; the callback gets true for a shown ad. Default: answers false.
    static inline std::function<void(AdResult, bool ignoreCondition)> ShowInterstitial;
    /// Shows a rewarded ad; the callback gets true when the reward was earned. Default: the game's rewarded
    /// video of the UI base.
    static inline std::function<void(AdResult)> ShowRewardVideo;
    /// Restarts the interstitial pacing from now (after a successful ad). Default: nothing.
    static inline std::function<void()> RestartAdPacing;
    /// Whether the framework's preference store has started. Default: false.
    static inline std::function<bool()> PreferenceStoreReady;

    static bool CanShowAds();
    static void Interstitial(AdResult onResult, bool ignoreCondition);
    static void RewardVideo(AdResult onResult);
    static void AdShown();
    static bool StoreReady();

    /// Drops every replacement (tests).
    static void Reset();
};

} // namespace uimodule
