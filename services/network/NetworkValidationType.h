#pragma once
/// The kinds of reachability check, combined as a set of flags.

enum class NetworkValidationType : int {
    None = 0,
    /// The device's own reachability flag.
    Reachability = 1,
    Http = 2,
    Ping = 4,
    Default = 1,
    All = 7,
    /// Reachability and HTTP.
    WebCheck = 3,
    /// Reachability and ping.
    PingCheck = 5,
};

/// True when `set` holds `kind`.
inline bool HasValidation(NetworkValidationType set, NetworkValidationType kind) {
    return (int(set) & int(kind)) != 0;
}
