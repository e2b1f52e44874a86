/*
 * Stores one connection flag under a mutex and turns updates into NetworkEvent raises. A status
 * change is announced first, then the outcome of the check, which is raised even when the status
 * stayed the same.
 */
#include "services/network/NetworkConnectionManager.h"

#include <mutex>

#include "engine/base/Log.h"
#include "services/network/NetworkEvent.h"
#include "services/network/NetworkManager.h"

namespace {

std::mutex _statusLock;
bool _currentConnectionStatus = false;

// Config() takes NetworkManager's connection lock, so nothing here may be called while that lock
// is held.
bool Verbose() {
    return NetworkManager::Config()->IsVerboseLog();
}

} // namespace

bool NetworkConnectionManager::IsConnected() {
    std::lock_guard lock(_statusLock);
    return _currentConnectionStatus;
}

void NetworkConnectionManager::SetIsConnected(bool value) {
    {
        // Comparing and storing under one lock means two threads setting the same new value raise
        // one event.
        std::lock_guard lock(_statusLock);
        if (_currentConnectionStatus == value) return;
        _currentConnectionStatus = value;
    }
    RaiseConnectionStatusChanged(value);
}

void NetworkConnectionManager::UpdateConnectionStatus(bool newStatus, bool isSuccess) {
    SetIsConnected(newStatus);
    // A true status with isSuccess false raises neither outcome event.
    if (isSuccess) {
        NetworkEvent::RaiseConnectionSuccess();
        if (Verbose()) eng::Log::Info("[NetworkConnectionManager] Connection successful");
    } else if (!newStatus) {
        NetworkEvent::RaiseConnectionFailed();
        if (Verbose()) eng::Log::Info("[NetworkConnectionManager] Connection failed");
    }
}

void NetworkConnectionManager::ResetForTests() {
    std::lock_guard lock(_statusLock);
    _currentConnectionStatus = false;
}

void NetworkConnectionManager::RaiseConnectionStatusChanged(bool status) {
    NetworkEvent::RaiseConnectionStatusChanged(status);
    if (Verbose())
        eng::Log::InfoF("[NetworkConnectionManager] Connection status changed: {}",
                        status ? "True" : "False");
}
