/*
 * Checks Pinger's host validation, its echo requests to loopback addresses, early release, and the
 * fallback between kinds of ICMP socket. A test starts a ping, polls IsDone, then reads
 * RoundTripMs, which is negative on failure, and ErrorText. Which ICMP sockets may be opened
 * depends on the rights of the process, so the loopback test skips where none is available. The
 * fallback test instead sets up its own conditions on a separate thread and skips if the system
 * refuses them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "engine/net/Pinger.h"

using eng::Pinger;
using eng::PingRequest;

namespace {

// The default limit of 2 s outlasts the 1000 ms timeout of the pings that are waited for, so a
// ping that times out still ends as done.
bool WaitDone(const PingRequest& ping, double limit = 2) {
    auto start = std::chrono::steady_clock::now();
    while (!ping.IsDone()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limit)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(PingerTest, HostMustBeAnIpv4LiteralOrAHostName) {
    struct Case {
        std::string host;
        bool valid;
    };
    // A label may have 63 characters but not 64, and one trailing dot is accepted while a lone dot
    // is not. The string with the embedded null is built with its length, 9 + 1 + 1 = 11, so the
    // check sees the null and the "x" after the valid address. The last name has 127 + 1 + 126 =
    // 254 characters, in labels that are also above 63.
    const Case cases[] = {
        {"127.0.0.1", true},
        {"localhost", true},
        {"localhost.", true},
        {"a-b.example.com", true},
        {std::string(63, 'a') + ".com", true},
        {"", false},
        {".", false},
        {"a..b", false},
        {"-c1", false},
        {"host-", false},
        {"bad_host", false},
        {"::1", false},
        {"127.0.0.1; reboot", false},
        {"$(reboot)", false},
        {"a b", false},
        {std::string("127.0.0.1\0x", 11), false},
        {std::string(64, 'a') + ".com", false},
        {std::string(127, 'a') + "." + std::string(126, 'b'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pinger::IsValidHost(c.host), c.valid) << c.host;
}

TEST(PingerTest, InvalidHostFailsAtOnce) {
    auto pinger = Pinger::CreateSystem();
    auto ping = pinger->Start("127.0.0.1 -c 1000", 500);
    // Tested without waiting: a rejected host must leave the request finished when Start returns.
    ASSERT_TRUE(ping->IsDone());
    EXPECT_LT(ping->RoundTripMs(), 0);
    EXPECT_FALSE(ping->ErrorText().empty());
}

TEST(PingerTest, LoopbackHostsAnswerEachTheirOwnRequest) {
    auto pinger = Pinger::CreateSystem();
    // Started together so that a raw socket sees the others' requests and replies too.
    std::vector<std::unique_ptr<PingRequest>> pings;
    for (const char* host : {"127.0.0.1", "127.0.0.2", "localhost"})
        pings.push_back(pinger->Start(host, 1000));
    for (auto& ping : pings) {
        ASSERT_TRUE(WaitDone(*ping));
        // Only missing socket rights lead to a skip; another error falls through and fails the
        // checks below.
        if (ping->ErrorText().find("unavailable") != std::string::npos)
            GTEST_SKIP()
                << "ICMP sockets are not permitted here (needs root, CAP_NET_RAW or ping_group_range)";
        // Zero is a valid time, since a loopback reply can arrive in under a millisecond.
        EXPECT_GE(ping->RoundTripMs(), 0) << ping->ErrorText();
        EXPECT_TRUE(ping->ErrorText().empty());
    }
}

TEST(PingerTest, ReleasingPingsEarlyDoesNotHoldThePinger) {
    auto pinger = Pinger::CreateSystem();
    auto start = std::chrono::steady_clock::now();
    // The returned request is destroyed at once. If its release or the pinger's destruction waited
    // out even one 5000 ms timeout, the 500 ms bound would be missed.
    for (int i = 0; i < 3; ++i)
        pinger->Start("127.0.0.1", 5000).reset();
    pinger.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

/// What one ping reported, from a thread that lives in a network namespace of its own.
struct IsolatedPing {
    // Stays false when a setup step was refused; the other two fields mean something only when it
    // is true.
    bool isolated = false;
    int rtt = -1;
    std::string error;
};

bool BringLoopbackUp() {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    // The structure is zeroed and at most IFNAMSIZ - 1 characters are copied, so the name stays
    // terminated.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

bool DropRawSocketCapability() {
    // Process id 0 means the calling thread. Version 3 of this interface spreads the capabilities
    // over two 32-bit words, hence the array of two; CAP_NET_RAW is bit 13, in the first word.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective &= ~(1u << CAP_NET_RAW);
    // Clearing the permitted set as well keeps the thread from raising the capability again.
    data[0].permitted &= ~(1u << CAP_NET_RAW);
    return syscall(SYS_capset, &header, data) == 0;
}

/// Namespaces and capabilities belong to a thread and pass to the threads it starts, so the pinger's own
/// thread runs in the fresh namespace, without the right to open raw sockets. Nothing leaves the machine: a
/// new namespace has only its loopback interface.
IsolatedPing PingInFreshNamespace(const char* groupRange) {
    IsolatedPing result;
    // unshare and capset change only this thread, so the other tests keep their network and
    // rights. The join makes the thread's writes to the result visible before it is returned.
    std::thread([&] {
        if (unshare(CLONE_NEWNET) != 0 || !BringLoopbackUp()) return;
        // The group range belongs to the network namespace, so it is written after unshare and
        // leaves the machine's own setting alone.
        int fd = open("/proc/sys/net/ipv4/ping_group_range", O_WRONLY | O_CLOEXEC);
        bool written = fd >= 0 && write(fd, groupRange, std::strlen(groupRange)) > 0;
        if (fd >= 0) close(fd);
        if (!written || !DropRawSocketCapability()) return;
        result.isolated = true;
        // Created only after the capability is gone, because the pinger's thread inherits the
        // rights held at that moment.
        auto pinger = Pinger::CreateSystem();
        auto ping = pinger->Start("127.0.0.1", 1000);
        WaitDone(*ping);
        result.rtt = ping->RoundTripMs();
        result.error = ping->ErrorText();
    }).join();
    return result;
}

TEST(PingerTest, FallsBackToDatagramIcmpThenToUnavailable) {
    struct Case {
        const char* groupRange;
        bool answered;
    };
    // The first range admits group ids from 0 to 2147483647 to datagram ICMP sockets. In the
    // second the lower end is above the upper one, so it admits no group, and with raw sockets
    // barred too the ping must report "unavailable".
    const Case cases[] = {{"0 2147483647", true}, {"1 0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupRange);
        IsolatedPing ping = PingInFreshNamespace(c.groupRange);
        if (!ping.isolated) GTEST_SKIP() << "needs root to make a private network namespace for this test";
        if (c.answered) {
            EXPECT_GE(ping.rtt, 0) << ping.error;
        } else {
            EXPECT_LT(ping.rtt, 0);
            EXPECT_NE(ping.error.find("unavailable"), std::string::npos) << ping.error;
        }
    }
}

} // namespace
