#pragma once
/// The device's own answer to "is there a network to reach the internet through, and which kind".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class NetworkReachability : uint8_t { NotReachable, Carrier, LAN };

/// One network interface as the system reports it.
struct NetInterfaceState {
    std::string name;
    /// Administratively up and with a link (IFF_UP and IFF_RUNNING).
    bool up = false;
    bool loopback = false;
};

/// Answers from interface and default-route state. Any thread.
class ReachabilityProbe {
public:
    virtual ~ReachabilityProbe() = default;
    virtual NetworkReachability Current() = 0;

    /// The system's probe: reads /proc/net/route and the interface list on every call.
    static std::unique_ptr<ReachabilityProbe> CreateSystem();

    /// The decision itself: reachable when a non-loopback interface that is up carries an IPv4 default route
    /// (destination and mask 0, route up) of `routeTable` (the text of /proc/net/route). Mobile data
    /// interfaces (wwan, rmnet, ccmni, ppp) give Carrier, any other LAN; LAN wins when both qualify.
    static NetworkReachability Classify(std::string_view routeTable,
                                        const std::vector<NetInterfaceState>& interfaces);
};

} // namespace eng
