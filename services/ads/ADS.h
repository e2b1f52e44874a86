#pragma once
/// The ad layer's front door: every ad request of the game, with its result delivered on the frame loop.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Object.h"
#include "services/ads/AdProviderType.h"
#include "services/ads/AdsSettingSO.h"
#include "services/ads/MonetizationSettingSO.h"
#include "services/network/Executor.h"

class AdProvider;
class AdsEventDispatcher;

/// Every request is answered exactly once, never inside the caller's call: the result is queued and run by
/// the per-frame dispatcher. A request of a kind (rewarded or interstitial) while one of that kind waits for
/// its result is refused with false; the result is bound to its request when it is queued. Refusals,
/// exceptions while a request starts and a provider without a loaded channel all answer false, and so does
/// a request whose result has not come within RESULT_TIMEOUT_SECONDS, so one lost outcome does not refuse
/// every later ad. Main thread.
class ADS {
public:
    using Callback = std::function<void(bool isSuccess)>;

    /// Game seconds (unscaled; a paused game does not count) a request may wait for its result.
    static constexpr double RESULT_TIMEOUT_SECONDS = 60;

    /// Once only: keeps the ads settings of `monetizationSetting` and, when there are some, sets up the
    /// providers and starts them in the background (without, requests are refused). Monetization::Configure
    /// must run first.
    static void Configure(std::shared_ptr<MonetizationSettingSO> monetizationSetting);

    static const std::shared_ptr<AdsSettingSO>& Setting() { return _setting; }
    /// Result of the last provider start.
    static bool IsInitialize() { return _isInitialize; }
    static bool IsConfigured() { return _isConfigure; }
    /// False while a provider shows an ad.
    static bool AppOpenAvailable() { return _appOpenAvailable; }
    static void SetAppOpenAvailable(bool available) { _appOpenAvailable = available; }

    /// Shows a rewarded ad; the callback gets true only when the reward was earned.
    static void ShowRewardVideo(Callback callback);
    /// Shows an interstitial; `ignoreCondition` skips the pacing time and the condition list.
    static void ShowInterstitial(Callback callback, bool ignoreCondition = false);
    static void RequestRewardVideo();
    static void RequestInterstitial();
    static bool IsRewardVideoLoaded();
    static bool IsInterstitialLoaded();

    static void ShowBanner();
    static void HideBanner();
    static void DestroyBanner();
    static void EnableBanner();
    static void DisableBanner();
    static void ShowAppOpen();

    /// Runs the provider set-up again with Monetization::Settings(), without the once-only guard.
    static void ManuallyInitialize();

    /// Appends an action to the frame-loop queue; a missing action is ignored.
    static void CallEventInMainThread(std::function<void()> callback);
    /// Queues the result of the waiting rewarded request; without one it is dropped.
    static void ExecuteRewardVideoCallback(bool isSuccess);
    /// Queues the result of the waiting interstitial request; without one it is dropped.
    static void ExecuteInterstitialCallback(bool isSuccess);
    static void ResetInterstitialDelayTime();
    static void ResetAppOpenDelayTime();

    static bool IsProviderEnabled(AdProviderType type);
    static bool IsProviderActive(AdProviderType type);
    static bool IsProviderInitialized(AdProviderType type);
    /// The enabled provider of a type, or null.
    static std::shared_ptr<AdProvider> GetProvider(AdProviderType type);

    /// A rewarded request waits for its result.
    static bool IsWaitingForRewardVideo() { return _waitingForRewardVideoCallback; }
    static size_t QueuedEventCount() { return _mainThreadEvents.size(); }

    /// Forgets the configuration, providers, queue and callbacks and destroys the dispatcher (tests).
    static void ResetForTests();

private:
    friend class AdsEventDispatcher;

    /// The per-frame step: runs the actions queued before it, then the automatic interstitial.
    static void UpdateProcess();
    static void SetupProviders(const std::shared_ptr<MonetizationSettingSO>& monetizationSetting);
    static void InstantiateDispatcher();
    static void StartProviders();
    static void Refuse(const Callback& callback);
    /// Runs `show` after the settings' delay, the loading overlay up meanwhile (at once without a delay);
    /// `answer(false)` ends the request when the delayed show does not start. `what` names the ad in logs.
    static void ShowAfterDelay(DelayHandle& routine, std::function<void()> show, void (*answer)(bool),
                               const char* what);
    /// Answers the request false when it is still waiting once the time-out has run.
    static eng::Task<> WatchResult(bool rewarded, uint64_t request, eng::CancellationToken stop);
    static void StartResultWatch(bool rewarded);
    static bool IsMonetizationReady();
    static double Now();

    static inline std::vector<std::shared_ptr<AdProvider>> _adProviders;
    static inline std::shared_ptr<AdsSettingSO> _setting;
    static inline std::map<AdProviderType, std::shared_ptr<AdProvider>> _advertisementProviders;
    static inline bool _isConfigure = false;
    static inline double _lastAppOpenTime = 0;
    static inline bool _appOpenAvailable = true;
    static inline bool _isBannerActive = false;
    static inline bool _isInitialize = false;
    static inline Callback _interstitialCallback;
    static inline bool _waitingForInterstitialCallback = false;
    static inline DelayHandle _interstitialRoutine;
    static inline double _lastInterstitialTime = 0;
    static inline Callback _rewardedCallback;
    static inline DelayHandle _rewardedRoutine;
    static inline bool _waitingForRewardVideoCallback = false;
    static inline std::vector<std::function<void()>> _mainThreadEvents;
    static inline eng::WeakRef<AdsEventDispatcher> _dispatcher;
    /// Counts the requests of each kind, so a watch only answers the request it was started for.
    static inline uint64_t _rewardedRequest = 0;
    static inline uint64_t _interstitialRequest = 0;
    static inline std::unique_ptr<eng::CancellationSource> _resultWatches;
    /// Cancelled by ResetForTests so a running provider start ends with the configuration it belonged to.
    static inline std::unique_ptr<eng::CancellationSource> _startStop;
};
