#pragma once
/// The process-wide connection status of the reachability checker, with its change events.

/// Safe from any thread. Events are raised after the status lock is released, so callbacks may read or set
/// the status themselves.
class NetworkConnectionManager {
public:
    /// False (not connected) until a check says otherwise.
    static bool IsConnected();
    /// A different value is stored and raises OnConnectionStatusChanged once; an equal one does nothing.
    static void SetIsConnected(bool value);

    /// Sets the status, then raises OnConnectionSuccess when `isSuccess`, else OnConnectionFailed when
    /// `newStatus` is false.
    static void UpdateConnectionStatus(bool newStatus, bool isSuccess);

    /// Back to not connected, without events.
    static void ResetForTests();

private:
    static void RaiseConnectionStatusChanged(bool status);
};
