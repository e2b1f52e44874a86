/*
 * Feeds ReachabilityProbe::Classify route tables in the layout of Linux's /proc/net/route,
 * together with interface states, and compares the verdict. The tables are built from a title line
 * and generated rows, so these cases do not depend on the machine's network. The probe of the real
 * system can only be checked for returning one of the three known values.
 */
#include <gtest/gtest.h>

#include "engine/net/ReachabilityProbe.h"

using eng::NetInterfaceState;
using eng::NetworkReachability;
using eng::ReachabilityProbe;

namespace {

constexpr const char* HEADER =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one table row. Addresses are hexadecimal with their bytes reversed, as a little-endian
// machine prints them: 010200C0 is the gateway 192.0.2.1.
std::string Route(const std::string& iface, const char* destination, const char* flags, const char* mask) {
    return iface + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}

TEST(ReachabilityProbeTest, NeedsAnUpNonLoopbackInterfaceWithADefaultRoute) {
    const std::string subnet = Route("eth0", "000200C0", "0001", "00FFFFFF");
    struct Case {
        const char* name;
        std::string routes;
        std::vector<NetInterfaceState> interfaces;
        NetworkReachability expected;
    };
    // In the flags, 0001 means the route is up and 0002 that it uses a gateway, so 0003 is both
    // and 0002 alone is not up. An interface state gives the name, whether it is up and whether it
    // is loopback. With both mobile and wireless routes LAN wins, although the mobile row comes
    // first.
    const Case cases[] = {
        {"wired default route",
         Route("eth0", "00000000", "0003", "00000000") + subnet,
         {{"lo", true, true}, {"eth0", true, false}},
         NetworkReachability::LAN},
        {"only a subnet route", subnet, {{"eth0", true, false}}, NetworkReachability::NotReachable},
        {"interface down",
         Route("eth0", "00000000", "0003", "00000000"),
         {{"eth0", false, false}},
         NetworkReachability::NotReachable},
        {"route not up",
         Route("eth0", "00000000", "0002", "00000000"),
         {{"eth0", true, false}},
         NetworkReachability::NotReachable},
        {"default route on loopback",
         Route("lo", "00000000", "0001", "00000000"),
         {{"lo", true, true}},
         NetworkReachability::NotReachable},
        {"route to an unknown interface",
         Route("tun9", "00000000", "0001", "00000000"),
         {{"eth0", true, false}},
         NetworkReachability::NotReachable},
        {"mobile data",
         Route("wwan0", "00000000", "0003", "00000000"),
         {{"wwan0", true, false}},
         NetworkReachability::Carrier},
        {"mobile data and wireless LAN",
         Route("rmnet0", "00000000", "0003", "00000000") + Route("wlan0", "00000000", "0003", "00000000"),
         {{"rmnet0", true, false}, {"wlan0", true, false}},
         NetworkReachability::LAN},
        {"garbage lines",
         "eth0 zz\n\nnot a route at all\n",
         {{"eth0", true, false}},
         NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReachabilityProbe::Classify(HEADER + c.routes, c.interfaces), c.expected);
    }
    // A table without even its title line must count as no route.
    EXPECT_EQ(ReachabilityProbe::Classify("", {{"eth0", true, false}}), NetworkReachability::NotReachable);
}

TEST(ReachabilityProbeTest, SystemProbeReadsTheMachine) {
    auto probe = ReachabilityProbe::CreateSystem();
    NetworkReachability value = probe->Current();
    EXPECT_TRUE(value == NetworkReachability::NotReachable || value == NetworkReachability::Carrier ||
                value == NetworkReachability::LAN);
}

} // namespace
