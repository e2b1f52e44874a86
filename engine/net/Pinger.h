#pragma once
/// ICMP echo requests run off the main thread: start one, poll its done flag, read its round-trip time.
#include <memory>
#include <string>
#include <string_view>

namespace eng {

/// One echo request. Destroying the handle releases it (an unfinished one stops waiting). Main thread.
class PingRequest {
public:
    virtual ~PingRequest() = default;
    virtual bool IsDone() const = 0;
    /// Whole milliseconds between sending and the reply once done; negative while running and when it failed.
    virtual int RoundTripMs() const = 0;
    /// Why the ping failed; empty otherwise.
    virtual std::string ErrorText() const = 0;
};

/// Sends ICMP echo requests to IPv4 hosts.
class Pinger {
public:
    virtual ~Pinger() = default;
    /// Pings `host` (an IPv4 literal or a host name, see IsValidHost) and waits at most `timeoutMs` (at least
    /// 1) for the reply. Never null: a ping that cannot start is returned already failed.
    virtual std::unique_ptr<PingRequest> Start(std::string_view host, int timeoutMs) = 0;
    /// Whether this machine lets the game send echo requests at all; when not, every ping fails at once,
    /// which says nothing about the network.
    virtual bool IsAvailable() const { return true; }

    /// The system's pinger: a raw ICMP socket (root or CAP_NET_RAW), else an unprivileged datagram ICMP
    /// socket (net.ipv4.ping_group_range), else every ping fails as unavailable. Each ping runs on a thread
    /// of its own; no shell or outside program is involved.
    static std::unique_ptr<Pinger> CreateSystem();

    /// True for an IPv4 literal or a host name: dot-separated labels of 1 to 63 letters, digits and hyphens,
    /// not starting or ending with a hyphen, 253 characters at most (one trailing dot allowed).
    static bool IsValidHost(std::string_view host);
};

} // namespace eng
