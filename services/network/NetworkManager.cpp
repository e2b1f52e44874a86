/*
 * Runs single checks, and builds the connect and tracking loops on top of them. Each public
 * request ends in RequestIsConnectedInternal, which consults the validators, updates
 * NetworkConnectionManager and reports the answer; the loops repeat it with pauses grown by
 * RetryHelper. Settings, validators and tracking state sit in one State behind a mutex that is
 * released before a check is awaited or a callback runs. A generation number ties the tracking
 * flag to the newest loop, so an older one that is still winding down cannot disturb it.
 */
#include "services/network/NetworkManager.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/async/FrameWaits.h"
#include "engine/async/WhenAll.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "services/network/HttpAccessValidator.h"
#include "services/network/NetworkConnectionManager.h"
#include "services/network/NetworkEvent.h"
#include "services/network/PingAccessValidator.h"
#include "services/network/ReachabilityAccessValidator.h"
#include "services/network/RetryHelper.h"

namespace {

// connectionLock guards every other member. It is not recursive, so code holding it must not call
// Config(), Validator() or IsTracking().
struct State {
    std::mutex connectionLock;
    std::shared_ptr<const NetworkConfigSO> config;
    std::map<NetworkValidationType, std::shared_ptr<INetworkAccessValidator>> validators;
    std::shared_ptr<eng::CancellationSource> trackingCts;
    bool isTracking = false;
    /// Which loop the tracking flag belongs to: only that loop clears it.
    uint64_t trackingGeneration = 0;
};

State& Shared() {
    static State state;
    return state;
}

/// Builds the settings and validators on first use (lock held).
void EnsureBuilt(State& s) {
    // A set config also means the validators exist, as both are filled under the same lock. They
    // take their hosts and time-outs here, so settings replaced later have no effect until
    // ResetForTests().
    if (s.config) return;
    s.config = NetworkConfigSO::Instance();
    s.validators[NetworkValidationType::Reachability] = std::make_shared<ReachabilityAccessValidator>();
    s.validators[NetworkValidationType::Http] =
        std::make_shared<HttpAccessValidator>(s.config->HttpUrls(), s.config->HttpTimeout());
    s.validators[NetworkValidationType::Ping] =
        std::make_shared<PingAccessValidator>(s.config->PingHosts(), s.config->PingTimeout());
}

// Callbacks are optional, and calling an empty std::function would throw.
void Call(const NetworkManager::Callback& callback) {
    if (callback) callback();
}

void ThrowIfCancelled(const eng::CancellationToken& token) {
    if (token.IsCancellationRequested()) throw eng::OperationCanceledException();
}

bool IsCurrentLoop(uint64_t generation) {
    auto& s = Shared();
    std::lock_guard lock(s.connectionLock);
    return s.isTracking && s.trackingGeneration == generation;
}

// If loop 1 finishes after loop 2 has started, the generations differ and the flag stays set for
// loop 2.
void EndLoop(uint64_t generation) {
    auto& s = Shared();
    std::lock_guard lock(s.connectionLock);
    if (s.trackingGeneration == generation) s.isTracking = false;
}

double Seconds(int milliseconds) {
    return milliseconds / 1000.0;
}

} // namespace

void NetworkManager::RequestIsConnected(Callback onSucceeded, Callback onFailed, NetworkValidationType type,
                                        eng::CancellationToken cancellationToken) {
    RequestIsConnectedInternal(type, std::move(onSucceeded), std::move(onFailed),
                               std::move(cancellationToken))
        .Forget("NetworkManager.RequestIsConnected");
}

eng::Task<bool> NetworkManager::RequestIsConnectedAsync(NetworkValidationType type,
                                                        eng::CancellationToken cancellationToken) {
    return RequestIsConnectedInternal(type, {}, {}, std::move(cancellationToken));
}

void NetworkManager::RequestTryConnect(float duration, Callback onSucceeded, Callback onFailed,
                                       NetworkValidationType type, eng::CancellationToken cancellationToken) {
    RunTryConnect(duration, std::move(onSucceeded), std::move(onFailed), type, std::move(cancellationToken))
        .Forget("NetworkManager.RequestTryConnect");
}

eng::Task<bool> NetworkManager::RequestTryConnect(float duration, NetworkValidationType type,
                                                  eng::CancellationToken cancellationToken) {
    return RequestTryConnectInternal(duration, type, std::move(cancellationToken));
}

std::shared_ptr<eng::CancellationSource> NetworkManager::StartConnectionTracking(NetworkValidationType type) {
    auto& s = Shared();
    std::shared_ptr<eng::CancellationSource> source;
    uint64_t generation = 0;
    {
        std::lock_guard lock(s.connectionLock);
        // A source cancelled by its holder may still have the flag set, because its loop has not
        // reached EndLoop() yet. Such a loop counts as ended and a new one is started.
        if (s.isTracking && !s.trackingCts->IsCancellationRequested()) return s.trackingCts;
        s.trackingCts = std::make_shared<eng::CancellationSource>();
        s.isTracking = true;
        // The new number makes IsCurrentLoop() false for an earlier loop, even though isTracking
        // is true again.
        generation = ++s.trackingGeneration;
        source = s.trackingCts;
    }
    // Started after the lock is released, since the loop takes the same lock in Config() and
    // IsCurrentLoop().
    TrackConnectionInternal(source->Token(), type, generation).Forget("NetworkManager.TrackConnection");
    return source;
}

void NetworkManager::StopConnectionTracking() {
    std::shared_ptr<eng::CancellationSource> source;
    {
        auto& s = Shared();
        std::lock_guard lock(s.connectionLock);
        // Cleared here rather than left to the loop, so IsTracking() is false as soon as this
        // returns.
        s.isTracking = false;
        source = s.trackingCts;
    }
    // Cancelled outside the lock, so whatever reacts to the cancellation can take it. The source
    // is null when tracking was never started.
    if (source) source->Cancel();
}

bool NetworkManager::IsTracking() {
    auto& s = Shared();
    std::lock_guard lock(s.connectionLock);
    return s.isTracking;
}

std::shared_ptr<const NetworkConfigSO> NetworkManager::Config() {
    auto& s = Shared();
    std::lock_guard lock(s.connectionLock);
    EnsureBuilt(s);
    return s.config;
}

void NetworkManager::ResetForTests() {
    auto& s = Shared();
    std::lock_guard lock(s.connectionLock);
    s.config.reset();
    s.validators.clear();
    s.trackingCts.reset();
    s.isTracking = false;
    // A loop still running from before the reset no longer matches and ends at its next
    // IsCurrentLoop() test.
    ++s.trackingGeneration;
}

std::shared_ptr<INetworkAccessValidator> NetworkManager::Validator(NetworkValidationType kind) {
    auto& s = Shared();
    std::lock_guard lock(s.connectionLock);
    EnsureBuilt(s);
    // `kind` must be a single flag; a combination such as WebCheck has no entry, and operator[]
    // would insert a null one.
    return s.validators[kind];
}

eng::Task<bool> NetworkManager::RequestIsConnectedInternal(NetworkValidationType type, Callback onSucceeded,
                                                           Callback onFailed,
                                                           eng::CancellationToken cancellationToken) {
    if (HasValidation(type, NetworkValidationType::Reachability)) {
        bool reachable =
            co_await Validator(NetworkValidationType::Reachability)->ValidateAccessAsync(cancellationToken);
        // A cancelled validator answers false, so the token has to be tested before that answer is
        // taken as a lost connection.
        ThrowIfCancelled(cancellationToken);
        if (!reachable) {
            Call(onFailed);
            NetworkConnectionManager::UpdateConnectionStatus(false, false);
            co_return false;
        }
    }
    // The tasks are collected first and awaited together, so HTTP and ping do not wait for each
    // other's answer.
    std::vector<eng::Task<bool>> checks;
    if (HasValidation(type, NetworkValidationType::Http))
        checks.push_back(Validator(NetworkValidationType::Http)->ValidateAccessAsync(cancellationToken));
    if (HasValidation(type, NetworkValidationType::Ping)) {
        // Without permission to send echo requests the ping check is left out and the others decide.
        std::shared_ptr<INetworkAccessValidator> ping = Validator(NetworkValidationType::Ping);
        if (ping->IsAvailable())
            checks.push_back(ping->ValidateAccessAsync(cancellationToken));
        else if (Config()->IsVerboseLog())
            eng::Log::Info(
                "[NetworkManager] ICMP ping is unavailable on this device; the ping check is skipped");
    }
    // Reached when only the reachability flag was asked for, as with Default, when the set is
    // None, or when ping was the only other check and is unavailable. Nothing has answered false
    // by then, so the check succeeds.
    if (checks.empty()) {
        Call(onSucceeded);
        NetworkConnectionManager::UpdateConnectionStatus(true, true);
        co_return true;
    }
    std::vector<bool> answers = co_await eng::WhenAll(std::move(checks));
    // Validators answer false when cancelled; that says nothing about the network.
    ThrowIfCancelled(cancellationToken);
    // One false answer is enough to fail: with All, a good HTTP answer and no ping reply give
    // false.
    bool result = std::all_of(answers.begin(), answers.end(), [](bool answer) { return answer; });
    NetworkConnectionManager::UpdateConnectionStatus(result, result);
    Call(result ? onSucceeded : onFailed);
    co_return result;
}

eng::Task<bool> NetworkManager::RequestTryConnectInternal(float duration, NetworkValidationType type,
                                                          eng::CancellationToken cancellationToken) {
    auto config = Config();
    double start = eng::MonotonicClock::NowSeconds();
    int pause = config->BaseRetryInterval();
    // The budget is tested only before a check, so a duration of 0 runs none and reports failure.
    // A check or pause already begun is not cut short.
    while (eng::MonotonicClock::NowSeconds() - start < duration &&
           !cancellationToken.IsCancellationRequested()) {
        if (co_await RequestIsConnectedAsync(type, cancellationToken)) {
            // The check itself has already raised OnConnectionSuccess, so this raises it a second
            // time; the callback form adds a third.
            NetworkConnectionManager::UpdateConnectionStatus(true, true);
            co_return true;
        }
        // Grown before the wait, unlike in RetryWithBackoff, so the base interval itself is never
        // waited. With the default settings, a duration of 1 s and instant failing checks, checks
        // start at 0, 150, 375 and 713 ms, and the 507 ms pause after the last ends the loop at
        // about 1220 ms.
        pause = RetryHelper::GrowPause(pause, config->MaxRetryInterval(), config->RetryBackoffMultiplier());
        co_await eng::DelayRealtime(Seconds(pause), cancellationToken);
    }
    // The loop also ends on cancellation, which must not be reported as a failed connection.
    ThrowIfCancelled(cancellationToken);
    NetworkConnectionManager::UpdateConnectionStatus(false, false);
    co_return false;
}

eng::Task<void> NetworkManager::RunTryConnect(float duration, Callback onSucceeded, Callback onFailed,
                                              NetworkValidationType type,
                                              eng::CancellationToken cancellationToken) {
    // A cancellation leaves this coroutine as an exception here, which is why neither event nor
    // callback follows.
    bool connected = co_await RequestTryConnectInternal(duration, type, cancellationToken);
    bool verbose = Config()->IsVerboseLog();
    if (connected) {
        if (verbose) eng::Log::Info("[NetworkManager] Connection successful (callback)");
        NetworkEvent::RaiseConnectionSuccess();
        Call(onSucceeded);
    } else {
        if (verbose) eng::Log::Info("[NetworkManager] Connection attempts failed within duration (callback)");
        NetworkEvent::RaiseConnectionFailed();
        Call(onFailed);
    }
}

eng::Task<void> NetworkManager::TrackConnectionInternal(eng::CancellationToken cancellationToken,
                                                        NetworkValidationType type, uint64_t generation) {
    // Held for the whole loop, so its pauses follow the settings in force when it started.
    auto config = Config();
    int pause = config->BaseRetryInterval();
    try {
        while (IsCurrentLoop(generation) && !cancellationToken.IsCancellationRequested()) {
            bool connected = co_await RequestIsConnectedAsync(type, cancellationToken);
            NetworkConnectionManager::UpdateConnectionStatus(connected, connected);
            // A success drops the pause back to the base: failures wait 150, 225, 338 ms, a
            // success then waits 100, and the next failure starts at 150 again.
            pause = connected ? config->BaseRetryInterval()
                              : RetryHelper::GrowPause(pause, config->MaxRetryInterval(),
                                                       config->RetryBackoffMultiplier());
            co_await eng::DelayRealtime(Seconds(pause), cancellationToken);
        }
    } catch (const eng::OperationCanceledException&) {
        // Stopped: the status stays as the last check left it.
    } catch (...) {
        // Any other failure ends tracking for good: listeners get the exception first, then the
        // status turns to not connected. StartConnectionTracking() has to be called to resume.
        NetworkEvent::RaiseNetworkError(std::current_exception());
        NetworkConnectionManager::UpdateConnectionStatus(false, false);
    }
    // Normal end, cancellation and failure all come through here.
    EndLoop(generation);
}
