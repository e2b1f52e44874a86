#pragma once
/// Where game code finds the network probes: the system ones unless a test installs others.
#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/net/Pinger.h"
#include "engine/net/ReachabilityProbe.h"

namespace eng {

/// The system probes are made on first use and kept for the process. Thread-safe.
class NetProbes {
public:
    static std::shared_ptr<ReachabilityProbe> Reachability();
    static std::shared_ptr<HttpClient> Http();
    static std::shared_ptr<Pinger> Ping();

    /// Installs a probe in place of the system one; null goes back to the system one.
    static void SetReachability(std::shared_ptr<ReachabilityProbe> probe);
    static void SetHttp(std::shared_ptr<HttpClient> client);
    static void SetPing(std::shared_ptr<Pinger> pinger);
    /// Every probe back to the system one.
    static void ResetForTests();
};

} // namespace eng
