/*
 * Passes each call on to one of three network classes and holds no state itself. The connected
 * state comes from NetworkConnectionManager, while checks, connect loops and tracking go to
 * NetworkManager. Subscriptions are added straight to four separate events in NetworkEvent, so the
 * entries for one id in different events don't affect each other.
 */
#include "services/network/Ruvelink.h"

#include "services/network/NetworkConnectionManager.h"
#include "services/network/NetworkEvent.h"
#include "services/network/NetworkManager.h"

bool Ruvelink::IsConnected() {
    return NetworkConnectionManager::IsConnected();
}

void Ruvelink::ValidationConnection(Callback onSucceeded, Callback onFailed, NetworkValidationType type) {
    NetworkManager::RequestIsConnected(std::move(onSucceeded), std::move(onFailed), type);
}

eng::Task<bool> Ruvelink::ValidationConnectionAsync(NetworkValidationType type,
                                                    eng::CancellationToken cancellationToken) {
    return NetworkManager::RequestIsConnectedAsync(type, std::move(cancellationToken));
}

void Ruvelink::TryConnect(float duration, Callback onSucceeded, Callback onFailed,
                          NetworkValidationType type) {
    NetworkManager::RequestTryConnect(duration, std::move(onSucceeded), std::move(onFailed), type);
}

eng::Task<bool> Ruvelink::TryConnectAsync(float duration, NetworkValidationType type,
                                          eng::CancellationToken cancellationToken) {
    // Shares the name RequestTryConnect with the callback form above; the arguments pick the
    // overload, here a type and a token in place of two callbacks.
    return NetworkManager::RequestTryConnect(duration, type, std::move(cancellationToken));
}

std::shared_ptr<eng::CancellationSource> Ruvelink::StartTracking(NetworkValidationType type) {
    return NetworkManager::StartConnectionTracking(type);
}

void Ruvelink::StopTracking() {
    // Takes no handle, so a caller can stop tracking without having kept the source that
    // StartTracking returned.
    NetworkManager::StopConnectionTracking();
}

void Ruvelink::SubscribeStatusChanged(const void* id, std::function<void(bool)> callback) {
    NetworkEvent::OnConnectionStatusChanged.Add(id, std::move(callback));
}

void Ruvelink::UnsubscribeStatusChanged(const void* id) {
    NetworkEvent::OnConnectionStatusChanged.Remove(id);
}

void Ruvelink::SubscribeConnected(const void* id, Callback callback) {
    NetworkEvent::OnConnectionSuccess.Add(id, std::move(callback));
}

void Ruvelink::UnsubscribeConnected(const void* id) {
    NetworkEvent::OnConnectionSuccess.Remove(id);
}

void Ruvelink::SubscribeDisconnected(const void* id, Callback callback) {
    // Listens to OnConnectionFailed, a different event from OnConnectionStatusChanged; a
    // subscriber using both has to unsubscribe from each.
    NetworkEvent::OnConnectionFailed.Add(id, std::move(callback));
}

void Ruvelink::UnsubscribeDisconnected(const void* id) {
    NetworkEvent::OnConnectionFailed.Remove(id);
}

void Ruvelink::SubscribeError(const void* id, std::function<void(std::exception_ptr)> callback) {
    // The callback gets an exception_ptr, which has to be rethrown with std::rethrow_exception
    // before its type or message can be read.
    NetworkEvent::OnNetworkError.Add(id, std::move(callback));
}

void Ruvelink::UnsubscribeError(const void* id) {
    NetworkEvent::OnNetworkError.Remove(id);
}
