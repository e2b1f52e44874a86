/*
 * Finds out what kind of network the device has by joining two sources: the kernel's IPv4 route
 * table and the interface list from getifaddrs. Current() reads both afresh and passes them to
 * Classify, which works only on its arguments, so the same inputs give the same answer. An
 * interface has to appear in both, under the same name, to count. No state is kept between calls.
 */
#include "engine/net/ReachabilityProbe.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <set>
#include <sstream>

namespace eng {
namespace {

constexpr unsigned ROUTE_UP = 0x1;

bool IsMobileData(std::string_view name) {
    // substr stops at the end of the name, so a name shorter than the prefix simply compares
    // unequal.
    for (std::string_view prefix : {"wwan", "rmnet", "ccmni", "ppp"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// Takes bare hex digits as the route table prints them, so "0003" gives 3. The cap of eight digits
// keeps the value within 32 bits, and the end check rejects trailing characters that are not hex.
bool ParseHex(const std::string& text, unsigned long& out) {
    if (text.empty() || text.size() > 8) return false;
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 16);
    return end && *end == '\0';
}

/// Names of the interfaces that carry an IPv4 default route that is up.
std::set<std::string, std::less<>> DefaultRouteInterfaces(std::string_view table) {
    std::set<std::string, std::less<>> names;
    std::istringstream lines{std::string(table)};
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            continue;
        unsigned long dest = 1, routeMask = 1, routeFlags = 0;
        if (!ParseHex(destination, dest) || !ParseHex(mask, routeMask) || !ParseHex(flags, routeFlags))
            continue;
        // A row with destination 00000000, mask 00000000 and flags 0003 passes, because 3 & 1 is
        // set; with flags 0002 it does not.
        if (dest == 0 && routeMask == 0 && (routeFlags & ROUTE_UP)) names.insert(iface);
    }
    return names;
}

class SystemReachability : public ReachabilityProbe {
public:
    NetworkReachability Current() override {
        std::ifstream file("/proc/net/route");
        if (!file) return NetworkReachability::NotReachable;
        std::stringstream text;
        text << file.rdbuf();
        return Classify(text.str(), Interfaces());
    }

private:
    static std::vector<NetInterfaceState> Interfaces() {
        std::vector<NetInterfaceState> result;
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) return result;
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_name) continue;
            // One entry per address family; the flags are the interface's, so the first entry is enough.
            auto same = [&](const NetInterfaceState& s) { return s.name == entry->ifa_name; };
            if (std::any_of(result.begin(), result.end(), same)) continue;
            NetInterfaceState state;
            state.name = entry->ifa_name;
            state.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
            state.loopback = entry->ifa_flags & IFF_LOOPBACK;
            result.push_back(std::move(state));
        }
        // The names were copied into strings above, so the list can be released here.
        freeifaddrs(list);
        return result;
    }
};

} // namespace

NetworkReachability ReachabilityProbe::Classify(std::string_view routeTable,
                                                const std::vector<NetInterfaceState>& interfaces) {
    auto routed = DefaultRouteInterfaces(routeTable);
    bool carrier = false;
    for (const auto& state : interfaces) {
        if (!state.up || state.loopback || !routed.contains(state.name)) continue;
        // LAN outranks mobile data and is returned at once, while a mobile match is only
        // remembered, since a later interface may still be LAN.
        if (!IsMobileData(state.name)) return NetworkReachability::LAN;
        carrier = true;
    }
    return carrier ? NetworkReachability::Carrier : NetworkReachability::NotReachable;
}

std::unique_ptr<ReachabilityProbe> ReachabilityProbe::CreateSystem() {
    return std::make_unique<SystemReachability>();
}

} // namespace eng
