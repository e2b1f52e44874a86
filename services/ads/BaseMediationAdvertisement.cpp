/*
 * Drives one full-screen ad format through the mediation SDK, from load to the outcome of a show.
 * Load asks the SDK at once or after a reachability check, and a failed load is retried with
 * doubling delays up to the configured limit. Show stores a success and a failure action and
 * starts a time-out; SDK events or that time-out then lead to RunSuccess or RunFailure, which use
 * up both actions. The waiting tasks hold the channel weakly and are stopped through two
 * cancellation sources, one for loading and one for the show.
 */
#include "services/ads/BaseMediationAdvertisement.h"

#include <cmath>
#include <exception>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "sdk/Sdk.h"
#include "services/ads/ADSCallback.h"
#include "services/network/Ruvelink.h"

BaseMediationAdvertisement::BaseMediationAdvertisement(std::shared_ptr<MonetizationSettingSO> setting,
                                                       sdk::AdFormat format, AdvertisementType adType)
    : _format(format), _adType(adType), _setting(std::move(setting)),
      _cts(std::make_unique<eng::CancellationSource>()) {}

BaseMediationAdvertisement::~BaseMediationAdvertisement() {
    // The waiting tasks hold only weak references, so the channel can be destroyed while they
    // wait; cancelling ends them early.
    SafeCancelAndDispose();
    StopDisplayWatch();
}

sdk::FullScreenAdEvents& BaseMediationAdvertisement::Events() {
    return sdk::Sdk::Mediation().Events(_format);
}

bool BaseMediationAdvertisement::UsesNetworkValidation() const {
    return _setting && _setting->UseNetworkValidate();
}

// Call this only once a shared pointer owns the object. Guarded captures weak_from_this, which is
// empty before that, and the handlers would then do nothing.
void BaseMediationAdvertisement::RegisterEvents() {
    using Self = BaseMediationAdvertisement;
    sdk::FullScreenAdEvents& e = Events();
    e.loaded.Add(this,
                 Guarded([](Self& s, const std::string& u, const sdk::AdInfo& i) { s.OnLoaded(u, i); }));
    e.loadFailed.Add(
        this, Guarded([](Self& s, const std::string& u, const sdk::AdError& err) { s.OnFailed(u, err); }));
    // Opening only ends the time-out, so an ad may stay open for any length of time. The outcome
    // comes later, from hidden or displayFailed.
    e.displayed.Add(this,
                    Guarded([](Self& s, const std::string&, const sdk::AdInfo&) { s.StopDisplayWatch(); }));
    e.hidden.Add(this,
                 Guarded([](Self& s, const std::string& u, const sdk::AdInfo& i) { s.OnShowSuccess(u, i); }));
    e.displayFailed.Add(this, Guarded([](Self& s, const std::string& u, const sdk::AdError& err,
                                         const sdk::AdInfo& i) { s.OnShowFailed(u, err, i); }));
    e.revenuePaid.Add(this, Guarded([](Self& s, const std::string& u, const sdk::AdInfo& i) {
                          s.OnAdRevenuePaidEvent(u, i);
                      }));
}

void BaseMediationAdvertisement::UnregisterEvents() {
    SafeCancelAndDispose();
    sdk::FullScreenAdEvents& e = Events();
    e.loaded.RemoveAllOf(this);
    e.loadFailed.RemoveAllOf(this);
    e.displayed.RemoveAllOf(this);
    e.hidden.RemoveAllOf(this);
    e.displayFailed.RemoveAllOf(this);
    e.revenuePaid.RemoveAllOf(this);
    // RegisterEvents does not add this one; handlers that were added to it under this owner go
    // too.
    e.rewardReceived.RemoveAllOf(this);
}

bool BaseMediationAdvertisement::IsLoad(const std::string& unitId) {
    try {
        return sdk::Sdk::Mediation().IsReady(_format, unitId);
    } catch (const std::exception& e) {
        eng::Log::WarningF("[Mediation] Ad readiness unknown: {}", e.what());
        return false;
    }
}

void BaseMediationAdvertisement::Load(const std::string& unitId) {
    if (_isLoading) return;
    // A check or retry delay does not set _isLoading, so Load can arrive while one is pending.
    // Cancelling it first keeps the old task from starting a second load beside the new one.
    SafeCancelAndDispose();
    _cts = std::make_unique<eng::CancellationSource>();
    _isDisposed = false;
    _loadAttempts = 0;
    if (UsesNetworkValidation()) {
        LoadWithNetworkValidation(weak_from_this(), unitId, _cts->Token()).Forget("Mediation load");
        return;
    }
    // Set before LoadAd: if the SDK throws, LoadAd handles the failure at once and clears the
    // flag. Setting it afterwards would leave it true and block later loads.
    _isLoading = true;
    LoadAd(unitId);
}

void BaseMediationAdvertisement::LoadAd(const std::string& unitId) {
    try {
        sdk::Sdk::Mediation().Load(_format, unitId);
    } catch (const std::exception& e) {
        eng::Log::WarningF("[Mediation] The ad load did not start: {}", e.what());
        HandleAdFailure(unitId);
    }
}

// Static, with the unit id taken by value, so the waiting frame depends on neither the channel nor
// the caller's string.
eng::Task<> BaseMediationAdvertisement::LoadWithNetworkValidation(
    std::weak_ptr<BaseMediationAdvertisement> weak, std::string unitId, eng::CancellationToken cancellation) {
    bool connected = false;
    try {
        connected = co_await Ruvelink::ValidationConnectionAsync(NetworkValidationType::All, cancellation);
    } catch (const eng::OperationCanceledException&) {
        co_return;
    }
    auto self = weak.lock();
    // The token is asked again after the wait because a newer Load or UnregisterEvents may have
    // cancelled this task although the check itself completed.
    if (!self || cancellation.IsCancellationRequested()) co_return;
    if (!connected) {
        // No retry is scheduled here; after a failed check, loading rests until Load is called
        // again.
        self->_isNetworkOnce = true;
        co_return;
    }
    self->_isLoading = true;
    self->_isNetworkOnce = false;
    self->LoadAd(unitId);
}

void BaseMediationAdvertisement::OnLoaded(const std::string&, const sdk::AdInfo&) {
    _isLoading = false;
    _loadAttempts = 0;
}

void BaseMediationAdvertisement::OnFailed(const std::string& unitId, const sdk::AdError&) {
    HandleAdFailure(unitId);
}

void BaseMediationAdvertisement::HandleAdFailure(const std::string& unitId) {
    _isLoading = false;
    if (UsesNetworkValidation() && _isNetworkOnce) return;
    ++_loadAttempts;
    int maxAttempts = _setting && _setting->AdsSetting() ? _setting->AdsSetting()->LoadAdsMaxAttempts() : 0;
    // With a limit of 3, failures 1, 2 and 3 are retried after 1, 2 and 4 seconds and the fourth
    // ends the series. With 0 the first failure already ends it. A later Load starts counting
    // afresh.
    if (_loadAttempts > maxAttempts) return;
    double delay = std::pow(2.0, _loadAttempts - 1);
    if (_cts && !_isDisposed)
        RetryLoadAfterDelay(weak_from_this(), unitId, delay, _cts->Token()).Forget("Mediation load retry");
}

eng::Task<> BaseMediationAdvertisement::RetryLoadAfterDelay(std::weak_ptr<BaseMediationAdvertisement> weak,
                                                            std::string unitId, double delay,
                                                            eng::CancellationToken cancellation) {
    try {
        co_await eng::Delay(delay, cancellation);
    } catch (const eng::OperationCanceledException&) {
        co_return;
    }
    auto self = weak.lock();
    if (!self || cancellation.IsCancellationRequested()) co_return;
    if (self->UsesNetworkValidation()) {
        // Drops the strong reference so that the channel is not kept alive during the network
        // check, which locks the weak pointer itself.
        self.reset();
        // Goes around Load on purpose: Load would reset the attempt counter and cancel the token
        // this task runs on.
        co_await LoadWithNetworkValidation(weak, std::move(unitId), cancellation);
        co_return;
    }
    self->_isLoading = true;
    self->LoadAd(unitId);
}

void BaseMediationAdvertisement::SafeCancelAndDispose() {
    // Runs from the destructor too, so an exception from Cancel must not escape. Afterwards _cts
    // is null, and HandleAdFailure schedules no retry until Load creates a new source.
    if (_cts && !_isDisposed) {
        try {
            _cts->Cancel();
        } catch (...) {
        }
        _isDisposed = true;
    }
    _cts.reset();
}

void BaseMediationAdvertisement::Show(const std::string& unitId, std::function<void()> successAction,
                                      std::function<void()> failureAction) {
    _successCallback = std::move(successAction);
    _failureCallback = std::move(failureAction);
    // Identifies this show for its time-out task. Actions and watch are in place before the SDK is
    // called, because a throw there runs the failure action immediately.
    int show = ++_showSerial;
    StopDisplayWatch();
    _displayWatch = std::make_unique<eng::CancellationSource>();
    WatchDisplay(weak_from_this(), show, _displayWatch->Token()).Forget("Mediation display watch");
    try {
        sdk::IAdMediation& mediation = sdk::Sdk::Mediation();
        mediation.SetMuted(true);
        mediation.Show(_format, unitId);
    } catch (const std::exception& e) {
        eng::Log::WarningF("[Mediation] The ad show did not start: {}", e.what());
        RunFailure();
    }
}

eng::Task<> BaseMediationAdvertisement::WatchDisplay(std::weak_ptr<BaseMediationAdvertisement> weak, int show,
                                                     eng::CancellationToken cancellation) {
    try {
        co_await eng::DelayRealtime(DISPLAY_TIMEOUT_SECONDS, cancellation);
    } catch (const eng::OperationCanceledException&) {
        co_return;
    }
    auto self = weak.lock();
    // A time-out left over from an earlier show must not fail the current one: a task started for
    // show 1 stops here once _showSerial is 2.
    if (!self || self->_showSerial != show) co_return;
    eng::Log::WarningF("[Mediation] The ad did not open within {} s; the show counts as failed.",
                       DISPLAY_TIMEOUT_SECONDS);
    self->RunFailure();
}

void BaseMediationAdvertisement::StopDisplayWatch() {
    if (_displayWatch) _displayWatch->Cancel();
    _displayWatch.reset();
}

void BaseMediationAdvertisement::RunSuccess() {
    StopDisplayWatch();
    // The action is moved out and both members are cleared before the call, since the action may
    // call Show again. Clearing afterwards would wipe the new show's actions.
    auto action = std::move(_successCallback);
    _successCallback = {};
    _failureCallback = {};
    if (action) action();
}

void BaseMediationAdvertisement::RunFailure() {
    StopDisplayWatch();
    auto action = std::move(_failureCallback);
    _successCallback = {};
    _failureCallback = {};
    if (action) action();
}

void BaseMediationAdvertisement::OnShowFailed(const std::string&, const sdk::AdError&, const sdk::AdInfo&) {
    RunFailure();
}

void BaseMediationAdvertisement::OnAdRevenuePaidEvent(const std::string&, const sdk::AdInfo& adInfo) {
    ADSCallback::RaiseAdRevenueMediation(adInfo, _adType);
}
