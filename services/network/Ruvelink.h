/*
 * Gives callers one static interface to the network code, so they need no instance and no include
 * of the managers behind it. A check or a connect loop comes in two forms: one reports through
 * callbacks, the other returns a task that yields a bool and can take a cancellation token.
 * Connection events are followed through paired subscribe and unsubscribe calls that share an id.
 */
#pragma once
/// The reachability checker's front door: checks, connect loops, tracking and event subscriptions.
#include <exception>
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "services/network/NetworkValidationType.h"

/// Every operation forwards to NetworkManager, NetworkConnectionManager or NetworkEvent. Subscriptions are
/// keyed by an identity pointer (usually the subscriber); unsubscribing removes that identity's latest one.
class Ruvelink {
public:
    using Callback = std::function<void()>;

    static bool IsConnected();
    // Either callback may be left out; an empty function is then passed on as it is.
    static void ValidationConnection(Callback onSucceeded = {}, Callback onFailed = {},
                                     NetworkValidationType type = NetworkValidationType::Default);
    static eng::Task<bool>
    ValidationConnectionAsync(NetworkValidationType type = NetworkValidationType::Default,
                              eng::CancellationToken cancellationToken = {});
    static void TryConnect(float duration, Callback onSucceeded = {}, Callback onFailed = {},
                           NetworkValidationType type = NetworkValidationType::Default);
    static eng::Task<bool> TryConnectAsync(float duration,
                                           NetworkValidationType type = NetworkValidationType::Default,
                                           eng::CancellationToken cancellationToken = {});
    // The source is shared, so the caller may keep it or ignore the result.
    static std::shared_ptr<eng::CancellationSource>
    StartTracking(NetworkValidationType type = NetworkValidationType::Default);
    static void StopTracking();

    // The id is passed on only as an address. With multiple inheritance a base pointer can differ
    // from the object's own, so give both calls the same pointer.
    static void SubscribeStatusChanged(const void* id, std::function<void(bool)> callback);
    static void UnsubscribeStatusChanged(const void* id);
    static void SubscribeConnected(const void* id, Callback callback);
    static void UnsubscribeConnected(const void* id);
    static void SubscribeDisconnected(const void* id, Callback callback);
    static void UnsubscribeDisconnected(const void* id);
    static void SubscribeError(const void* id, std::function<void(std::exception_ptr)> callback);
    static void UnsubscribeError(const void* id);
};
