/*
 * Routes ad requests to the provider chosen for each format and carries their results back through
 * a queue. Configure builds the provider map and the dispatcher, whose per-frame UpdateProcess
 * drains the queue. A rewarded or interstitial request stores its callback, raises a waiting flag
 * and starts a time-out watch; whichever of provider result, start failure or time-out comes first
 * takes the callback and queues it. Pacing uses two time stamps that hold the moment after which
 * the next ad is allowed. All state is static and unlocked, so calls belong on the main thread.
 */
#include "services/ads/ADS.h"

#include <exception>
#include <stdexcept>

#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "services/ads/AdProvider.h"
#include "services/ads/ADSCallback.h"
#include "services/ads/AdsEventDispatcher.h"
#include "services/ads/MediationProvider.h"
#include "services/ads/Monetization.h"

namespace {

// Rethrows the stored exception to reach its message; a null pointer or a type outside
// std::exception gives the fixed text.
std::string Describe(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown failure";
}

// Starts the providers one after another, so with several the last one's result is what
// IsInitialize reports. Both parameters are taken by value because the coroutine goes on after
// StartProviders has returned.
eng::Task<> StartProvidersAsync(std::vector<std::shared_ptr<AdProvider>> providers,
                                std::function<void(bool)> store) {
    for (const auto& provider : providers)
        store(co_await provider->InitializeAsync());
}

} // namespace

double ADS::Now() {
    return eng::Time::TimeSinceStart();
}

bool ADS::IsMonetizationReady() {
    return Monetization::IsActivate() && _isConfigure;
}

void ADS::Configure(std::shared_ptr<MonetizationSettingSO> monetizationSetting) {
    if (_isConfigure) return;
    // Set before the provider set-up, because IsProviderEnabled answers false while it is unset. A
    // call without settings also uses up the single configuration.
    _isConfigure = true;
    _setting = monetizationSetting ? monetizationSetting->AdsSetting() : nullptr;
    if (!_setting) {
        eng::Log::Warning("[ADS] Configured without ads settings; every ad request is refused.");
        // Needed even without settings: refusals are queued too, and only the dispatcher's frame
        // step delivers them.
        InstantiateDispatcher();
        return;
    }
    SetupProviders(monetizationSetting);
}

// Configure must have run before, since IsProviderEnabled accepts no provider until then and the
// map would stay empty.
void ADS::ManuallyInitialize() {
    const auto& settings = Monetization::Settings();
    if (!settings || !settings->AdsSetting()) {
        eng::Log::Warning("[ADS] ManuallyInitialize(): no ads settings.");
        return;
    }
    _setting = settings->AdsSetting();
    SetupProviders(settings);
}

void ADS::SetupProviders(const std::shared_ptr<MonetizationSettingSO>& monetizationSetting) {
    _adProviders = {std::make_shared<MediationProvider>()};
    // Holds the earliest time of the next interstitial, not the time of the last one. Set up at 5
    // s with a start delay of 30, it becomes 35 and interstitials are held back until Now() passes
    // 35.
    _lastInterstitialTime = Now() + _setting->InterstitialStartDelay();
    _advertisementProviders.clear();
    InstantiateDispatcher();
    for (const auto& provider : _adProviders) {
        if (!IsProviderEnabled(provider->ProviderType())) continue;
        provider->LinkSettings(monetizationSetting);
        _advertisementProviders[provider->ProviderType()] = provider;
    }
    StartProviders();
}

void ADS::InstantiateDispatcher() {
    Executor::Initialize();
    // A usable dispatcher is kept, so a repeated set-up does not add a second one.
    if (_dispatcher.IsUsable()) return;
    eng::GameObject* object =
        eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), AdsEventDispatcher::OBJECT_NAME);
    if (!object) return;
    object->SetHidden(true);
    _dispatcher = object->AddComponent<AdsEventDispatcher>();
}

void ADS::StartProviders() {
    std::vector<std::shared_ptr<AdProvider>> providers;
    for (const auto& [type, provider] : _advertisementProviders)
        providers.push_back(provider);
    if (providers.empty()) return;
    // One source serves repeated starts, so a single cancel reaches each start still running.
    if (!_startStop) _startStop = std::make_unique<eng::CancellationSource>();
    eng::Task<> start = StartProvidersAsync(std::move(providers), [](bool ok) { _isInitialize = ok; });
    start.StopOn(_startStop->Token());
    start.Forget("ADS provider start");
}

bool ADS::IsProviderEnabled(AdProviderType type) {
    if (!Monetization::IsActivate() || !_isConfigure || !_setting) return false;
    // One format using the type is enough; the same provider may serve all four.
    return type == _setting->BannerType() || type == _setting->InterstitialType() ||
           type == _setting->RewardedType() || type == _setting->AppOpenType();
}

bool ADS::IsProviderActive(AdProviderType type) {
    return _advertisementProviders.count(type) != 0;
}

bool ADS::IsProviderInitialized(AdProviderType type) {
    auto it = _advertisementProviders.find(type);
    return it != _advertisementProviders.end() && it->second->IsInitialized();
}

std::shared_ptr<AdProvider> ADS::GetProvider(AdProviderType type) {
    auto it = _advertisementProviders.find(type);
    return it == _advertisementProviders.end() ? nullptr : it->second;
}

// Queues a copy of the refused caller's callback and leaves the stored callback and waiting flag
// alone, as they belong to the request in progress.
void ADS::Refuse(const Callback& callback) {
    if (callback) CallEventInMainThread([callback] { callback(false); });
}

// Without a delay, an exception from `show` reaches the caller's own catch. A delayed `show` runs
// after the caller has returned, so the lambda has to catch and answer for itself.
void ADS::ShowAfterDelay(DelayHandle& routine, std::function<void()> show, void (*answer)(bool),
                         const char* what) {
    if (_setting->DelayInvokeDuration() <= 0) {
        show();
        return;
    }
    ADSCallback::RaiseShowLoading();
    Executor::CancelDelayExecute(routine);
    routine = Executor::CallDelayExecute(_setting->DelayInvokeDuration(), [show, answer, what] {
        try {
            show();
        } catch (const std::exception& e) {
            eng::Log::WarningF("[ADS] The delayed {} did not start: {}", what, e.what());
            answer(false);
        }
        ADSCallback::RaiseHideLoading();
    });
    if (!routine) answer(false);
}

void ADS::ShowRewardVideo(Callback callback) {
    if (_waitingForRewardVideoCallback) {
        eng::Log::Info("[ADS] A rewarded ad is already in progress; this request is refused.");
        Refuse(callback);
        return;
    }
    _rewardedCallback = std::move(callback);
    // Raised before the watch and the checks below: the watch treats a lowered flag as already
    // answered, and ExecuteRewardVideoCallback drops results while it is down.
    _waitingForRewardVideoCallback = true;
    StartResultWatch(true);
    if (!IsMonetizationReady()) {
        eng::Log::Info("[ADS] Monetization is not activated or not configured.");
        ExecuteRewardVideoCallback(false);
        return;
    }
    try {
        if (!_setting) throw std::logic_error("no ads settings");
        AdProviderType type = _setting->RewardedType();
        eng::Log::Info("show reward");
        const AdConditionList& conditions = _setting->InterstitialConditions();
        if (!conditions.empty() &&
            IsConditionListMatched(conditions, _setting->InterstitialConditionType())) {
            eng::Log::Info("reward x");
            ExecuteRewardVideoCallback(true);
            return;
        }
        // `at` throws when the type has no enabled provider, and the catch below turns that into a
        // false answer. The lambda's shared pointer keeps the provider alive through the delay,
        // even if the map is rebuilt meanwhile.
        std::shared_ptr<AdProvider> provider = _advertisementProviders.at(type);
        ShowAfterDelay(
            _rewardedRoutine, [provider] { provider->ShowRewardedVideo({}); }, ExecuteRewardVideoCallback,
            "rewarded ad");
    } catch (...) {
        eng::Log::WarningF("[ADS] The rewarded ad did not start: {}", Describe(std::current_exception()));
        ExecuteRewardVideoCallback(false);
    }
}

void ADS::ShowInterstitial(Callback callback, bool ignoreCondition) {
    if (_waitingForInterstitialCallback) {
        // The automatic show in UpdateProcess passes no callback, so its refusals stay out of the
        // log.
        if (callback)
            eng::Log::Info("[ADS] An interstitial is already in progress; this request is refused.");
        Refuse(callback);
        return;
    }
    _interstitialCallback = std::move(callback);
    _waitingForInterstitialCallback = true;
    StartResultWatch(false);
    if (!IsMonetizationReady()) {
        ExecuteInterstitialCallback(false);
        return;
    }
    try {
        if (!_setting) throw std::logic_error("no ads settings");
        std::shared_ptr<AdProvider> provider = GetProvider(_setting->InterstitialType());
        // `ignoreCondition` lifts only the pacing and the condition list; the provider must still
        // exist, be initialized and have an ad loaded. With _lastInterstitialTime at 40 and Now()
        // at 39.5, a normal request is blocked and an ignoring one goes on. The null test comes
        // first because the later terms use the pointer.
        bool blocked =
            !provider ||
            !(ignoreCondition || (_lastInterstitialTime < Now() &&
                                  IsConditionListMatched(_setting->InterstitialConditions(),
                                                         _setting->InterstitialConditionType()))) ||
            !provider->IsInitialized() || !provider->IsInterstitialLoaded();
        if (blocked) {
            ExecuteInterstitialCallback(false);
            return;
        }
        ShowAfterDelay(
            _interstitialRoutine, [provider] { provider->ShowInterstitial({}); }, ExecuteInterstitialCallback,
            "interstitial");
    } catch (...) {
        eng::Log::WarningF("[ADS] The interstitial did not start: {}", Describe(std::current_exception()));
        ExecuteInterstitialCallback(false);
    }
}

// Asks for a load only when none is ready, so repeated calls do not replace a loaded ad.
void ADS::RequestRewardVideo() {
    if (!IsMonetizationReady() || !_setting) return;
    auto provider = GetProvider(_setting->RewardedType());
    if (provider && provider->IsInitialized() && !provider->IsRewardedVideoLoaded())
        provider->RequestRewardedVideo();
}

void ADS::RequestInterstitial() {
    if (!IsMonetizationReady() || !_setting) return;
    auto provider = GetProvider(_setting->InterstitialType());
    if (provider && provider->IsInitialized() && !provider->IsInterstitialLoaded())
        provider->RequestInterstitial();
}

bool ADS::IsRewardVideoLoaded() {
    if (!IsMonetizationReady() || !_setting) return false;
    auto provider = GetProvider(_setting->RewardedType());
    return provider && provider->IsRewardedVideoLoaded();
}

bool ADS::IsInterstitialLoaded() {
    if (!IsMonetizationReady() || !_setting) return false;
    auto provider = GetProvider(_setting->InterstitialType());
    return provider && provider->IsInterstitialLoaded();
}

void ADS::ShowBanner() {
    // _isBannerActive starts false, so this does nothing until EnableBanner has been called.
    if (!IsMonetizationReady() || !_setting || !_isBannerActive) return;
    auto provider = GetProvider(_setting->BannerType());
    if (provider && provider->IsInitialized()) provider->ShowBanner();
}

void ADS::HideBanner() {
    if (!IsMonetizationReady() || !_setting) return;
    auto provider = GetProvider(_setting->BannerType());
    if (provider && provider->IsInitialized()) provider->HideBanner();
}

void ADS::DestroyBanner() {
    if (!IsMonetizationReady() || !_setting) return;
    auto provider = GetProvider(_setting->BannerType());
    if (provider && provider->IsInitialized()) provider->DestroyBanner();
}

void ADS::EnableBanner() {
    if (!IsMonetizationReady()) return;
    // Set first because ShowBanner tests it. It stays set when the provider is not initialized
    // yet, so a later ShowBanner can still succeed.
    _isBannerActive = true;
    ShowBanner();
}

void ADS::DisableBanner() {
    if (!IsMonetizationReady()) return;
    _isBannerActive = false;
    HideBanner();
}

// Has no callback and no waiting flag, so a blocked call simply ends. The time stamp starts at 0,
// which means no start delay applies here, unlike interstitials.
void ADS::ShowAppOpen() {
    if (!IsMonetizationReady() || !_setting) return;
    try {
        auto provider = GetProvider(_setting->AppOpenType());
        const AppOpenDefine& define = _setting->GetAppOpenDefine();
        bool blocked = !provider || !(_lastAppOpenTime < Now()) ||
                       !IsConditionListMatched(define.AppOpenConditions(), define.AppOpenConditionType()) ||
                       !provider->IsInitialized() || !_appOpenAvailable;
        if (!blocked) provider->ShowAppOpen();
    } catch (const std::exception& e) {
        eng::Log::WarningF("[ADS] The app-open ad did not start: {}", e.what());
    }
}

void ADS::StartResultWatch(bool rewarded) {
    // The new number retires older watches of the same kind: once request 5 starts, the watch of
    // request 4 no longer matches and ends without answering.
    uint64_t request = rewarded ? ++_rewardedRequest : ++_interstitialRequest;
    if (!_resultWatches) _resultWatches = std::make_unique<eng::CancellationSource>();
    WatchResult(rewarded, request, _resultWatches->Token()).Forget("ADS result watch");
}

eng::Task<> ADS::WatchResult(bool rewarded, uint64_t request, eng::CancellationToken stop) {
    auto pending = [rewarded, request] {
        return rewarded ? _waitingForRewardVideoCallback && _rewardedRequest == request
                        : _waitingForInterstitialCallback && _interstitialRequest == request;
    };
    const double deadline = eng::Time::UnscaledTime() + RESULT_TIMEOUT_SECONDS;
    std::function<bool()> settled = [pending, deadline] {
        return !pending() || eng::Time::UnscaledTime() >= deadline;
    };
    try {
        co_await eng::WaitUntil(settled, stop);
    } catch (const eng::OperationCanceledException&) {
        co_return;
    }
    // The wait ends on an answer as well as on the deadline, so the state is tested again to tell
    // them apart. A request made at 100 s and still pending at 160 s is answered false.
    if (!pending()) co_return;
    eng::Log::WarningF("[ADS] No result for the {} within {} s; it is answered as failed.",
                       rewarded ? "rewarded ad" : "interstitial", RESULT_TIMEOUT_SECONDS);
    if (rewarded)
        ExecuteRewardVideoCallback(false);
    else
        ExecuteInterstitialCallback(false);
}

void ADS::CallEventInMainThread(std::function<void()> callback) {
    if (callback) _mainThreadEvents.push_back(std::move(callback));
}

void ADS::ExecuteRewardVideoCallback(bool isSuccess) {
    // The first result wins: after a time-out has answered false, a late result finds the flag
    // down and is dropped unless a new request is waiting.
    if (!_waitingForRewardVideoCallback) return;
    _waitingForRewardVideoCallback = false;
    Callback callback = std::move(_rewardedCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _rewardedCallback = {};
    if (callback) CallEventInMainThread([callback = std::move(callback), isSuccess] { callback(isSuccess); });
}

void ADS::ExecuteInterstitialCallback(bool isSuccess) {
    if (!_waitingForInterstitialCallback) return;
    _waitingForInterstitialCallback = false;
    Callback callback = std::move(_interstitialCallback);
    _interstitialCallback = {};
    if (callback) CallEventInMainThread([callback = std::move(callback), isSuccess] { callback(isSuccess); });
}

void ADS::ResetInterstitialDelayTime() {
    // With an interval of 30, a call at 100 s allows the next interstitial after 130 s.
    _lastInterstitialTime = Now() + (_setting ? _setting->InterstitialInterval() : 0);
}

void ADS::ResetAppOpenDelayTime() {
    _lastAppOpenTime = Now() + (_setting ? _setting->GetAppOpenDefine().AppOpenAdInterval() : 0);
}

void ADS::UpdateProcess() {
    // Results queued before Configure stay in the queue until it has run.
    if (!_isConfigure) return;
    if (!_mainThreadEvents.empty()) {
        // The batch is moved out because an action may queue another; growing the vector during
        // the loop would invalidate its iterators. Such additions run on the next step.
        auto batch = std::move(_mainThreadEvents);
        _mainThreadEvents.clear();
        for (auto& action : batch) {
            if (!action) continue;
            // Caught per action, so one throwing callback does not cost the rest of the batch
            // their results.
            try {
                action();
            } catch (const std::exception& e) {
                eng::Log::Exception("[ADS] A queued ad action failed", e);
            } catch (...) {
                eng::Log::Error("[ADS] A queued ad action failed");
            }
        }
    }
    if (_setting && _setting->AutoShowInterstitial() && _lastInterstitialTime < Now()) {
        ShowInterstitial({}, false);
        // Comes after the attempt, since resetting first would make the pacing test block it. A
        // blocked attempt also waits a full interval before the next try.
        ResetInterstitialDelayTime();
    }
}

void ADS::ResetForTests() {
    // Running coroutines are cancelled before the state they use is cleared. The request counters
    // keep their values, so a watch from before the reset cannot match a later request.
    if (_startStop) _startStop->Cancel();
    _startStop.reset();
    if (_resultWatches) _resultWatches->Cancel();
    _resultWatches.reset();
    if (AdsEventDispatcher* dispatcher = _dispatcher.Get())
        eng::GameObject::DestroyImmediate(dispatcher->GetGameObject());
    _dispatcher.Reset();
    _adProviders.clear();
    _advertisementProviders.clear();
    _setting.reset();
    _isConfigure = false;
    _lastAppOpenTime = 0;
    _appOpenAvailable = true;
    _isBannerActive = false;
    _isInitialize = false;
    _interstitialCallback = {};
    _waitingForInterstitialCallback = false;
    _interstitialRoutine.reset();
    _lastInterstitialTime = 0;
    _rewardedCallback = {};
    _rewardedRoutine.reset();
    _waitingForRewardVideoCallback = false;
    _mainThreadEvents.clear();
}
