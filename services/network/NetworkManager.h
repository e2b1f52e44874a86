#pragma once
/// Runs reachability checks, the connect loop and the tracking loop, keeping the connection status current.
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "services/network/NetworkConfigSO.h"
#include "services/network/NetworkValidationType.h"

class INetworkAccessValidator;

/// Every request and loop has its own cancellation: the caller's token, or the tracking loop's source. A
/// cancelled check or loop leaves the connection status and the success and failure events alone; awaited,
/// it ends cancelled, and the callback forms call neither callback. Budgets and pauses run on the monotonic
/// clock, so they go on while game time stands still. Main thread.
class NetworkManager {
public:
    using Callback = std::function<void()>;

    /// Starts a check without waiting for it; onSucceeded or onFailed is called with its answer.
    static void RequestIsConnected(Callback onSucceeded = {}, Callback onFailed = {},
                                   NetworkValidationType type = NetworkValidationType::Default,
                                   eng::CancellationToken cancellationToken = {});
    /// A check: the reachability flag first (when asked; false ends the check), then the HTTP and ping checks
    /// together (when asked); true when every check run answered true. Updates the status.
    static eng::Task<bool>
    RequestIsConnectedAsync(NetworkValidationType type = NetworkValidationType::Default,
                            eng::CancellationToken cancellationToken = {});

    /// Connect loop, callback form: checks until one succeeds or `duration` seconds have passed, then raises
    /// OnConnectionSuccess or OnConnectionFailed once more and calls onSucceeded or onFailed.
    static void RequestTryConnect(float duration, Callback onSucceeded, Callback onFailed,
                                  NetworkValidationType type = NetworkValidationType::Default,
                                  eng::CancellationToken cancellationToken = {});
    /// Connect loop: checks until one succeeds (true) or `duration` seconds have passed (false), pausing
    /// between checks by the grown pause (150, 225, 338 ... ms with the default settings).
    static eng::Task<bool> RequestTryConnect(float duration,
                                             NetworkValidationType type = NetworkValidationType::Default,
                                             eng::CancellationToken cancellationToken = {});

    /// Starts the tracking loop unless one runs, and returns its source: cancelling it (or
    /// StopConnectionTracking) ends the loop at its next check or pause. The loop checks again after
    /// BaseRetryInterval while connected, after the grown pause while not.
    static std::shared_ptr<eng::CancellationSource>
    StartConnectionTracking(NetworkValidationType type = NetworkValidationType::Default);
    /// Ends the tracking loop; other requests go on.
    static void StopConnectionTracking();
    static bool IsTracking();

    /// The settings, taken from NetworkConfigSO::Instance() on first use.
    static std::shared_ptr<const NetworkConfigSO> Config();

    /// Forgets settings, validators and tracking; the next use builds them again from the current settings.
    static void ResetForTests();

private:
    static eng::Task<bool> RequestIsConnectedInternal(NetworkValidationType type, Callback onSucceeded,
                                                      Callback onFailed,
                                                      eng::CancellationToken cancellationToken);
    static eng::Task<bool> RequestTryConnectInternal(float duration, NetworkValidationType type,
                                                     eng::CancellationToken cancellationToken);
    static eng::Task<void> RunTryConnect(float duration, Callback onSucceeded, Callback onFailed,
                                         NetworkValidationType type,
                                         eng::CancellationToken cancellationToken);
    static eng::Task<void> TrackConnectionInternal(eng::CancellationToken cancellationToken,
                                                   NetworkValidationType type, uint64_t generation);
    static std::shared_ptr<INetworkAccessValidator> Validator(NetworkValidationType kind);
};
