/*
 * Sends ICMP echo requests over IPv4, with one thread per ping. Start checks the host, gives the
 * job an identifier and sequence number and launches Run, which resolves the name, opens a socket,
 * sends the request and waits for the matching reply. The job is shared: the handle polls its done
 * flag and sets cancel when released, while the thread writes the outcome. SystemPinger keeps the
 * threads, joining finished ones at the next started ping and the rest on destruction.
 */
#include "engine/net/Pinger.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Longest single wait in poll, and so about how long a waiting ping takes to notice cancel.
constexpr int POLL_SLICE_MS = 20;
constexpr size_t PAYLOAD_SIZE = 32;

/// One ping, shared by its handle and its thread. The thread writes the outcome, then sets done.
struct PingJob {
    std::string host;
    int timeoutMs = 1;
    uint16_t id = 0;
    uint16_t sequence = 0;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    int rttMs = -1;
    std::string error;

    // The release store pairs with the acquire load in SystemPingRequest::IsDone, so the plain
    // fields are complete once done is seen and must not change after it.
    void Finish(int rtt, std::string text) {
        rttMs = rtt;
        error = std::move(text);
        done.store(true, std::memory_order_release);
    }
};

// The Internet checksum: adds big-endian 16-bit words, folds the carries back in and inverts.
// Bytes ff ff 00 02 add up to 0x10001, fold to 0x0002 and give 0xfffd. An odd last byte counts as
// the high half of a word.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (size % 2) sum += uint32_t(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(~sum);
}

/// An ICMP socket: raw when allowed, else the unprivileged datagram kind; -1 when neither is.
int OpenSocket(bool& raw) {
    int fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        raw = true;
        return fd;
    }
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    // Tells IsReply whether an IP header comes first. It is false on failure too, so callers test
    // the descriptor before using it.
    raw = false;
    return fd;
}

// Reached from any ping thread and from IsAvailable; the once flag limits the log to one warning
// per process.
void WarnUnavailableOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        Log::Warning(
            "[Pinger] ICMP is unavailable: raw sockets need root or CAP_NET_RAW, and datagram ICMP is not "
            "permitted by net.ipv4.ping_group_range; pings fail");
    });
}

bool Resolve(const std::string& host, sockaddr_in& address, std::string& error) {
    addrinfo hints{};
    // Limiting the lookup to IPv4 guarantees that the first result is a sockaddr_in, which the
    // memcpy below relies on.
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (rc != 0 || !result) {
        error = std::string("could not resolve the host: ") + gai_strerror(rc);
        return false;
    }
    std::memcpy(&address, result->ai_addr, sizeof(address));
    freeaddrinfo(result);
    return true;
}

/// True when `packet` is the echo reply to this job. A raw socket sees every ICMP packet of the machine,
/// its own echo request (type 8) on loopback included, with the IP header in front; a datagram socket sees
/// only replies to its own identifier, without the header.
bool IsReply(const uint8_t* packet, size_t size, bool raw, const PingJob& job, uint16_t id) {
    if (raw) {
        if (size < 20) return false;
        // The low four bits give the IP header length in 32-bit words: 0x45 means 5 * 4 = 20
        // bytes, 0x46 means 24. The length is checked together with the 8-byte ICMP header before
        // the pointer moves.
        size_t header = size_t(packet[0] & 0x0f) * 4;
        if (header < 20 || size < header + 8) return false;
        packet += header;
        size -= header;
    }
    if (size < 8 || packet[0] != ICMP_ECHOREPLY || packet[1] != 0) return false;
    uint16_t replyId = uint16_t(packet[4] << 8 | packet[5]);
    uint16_t replySequence = uint16_t(packet[6] << 8 | packet[7]);
    return replyId == id && replySequence == job.sequence;
}

// Thread body of one ping. Each way out calls Finish once, and closes the socket first if one was
// opened.
void Run(PingJob& job) {
    sockaddr_in target{};
    std::string error;
    if (!Resolve(job.host, target, error)) return job.Finish(-1, error);

    bool raw = false;
    int fd = OpenSocket(raw);
    if (fd < 0) {
        WarnUnavailableOnce();
        return job.Finish(-1, "ICMP unavailable: no raw or datagram ICMP socket is permitted");
    }

    uint8_t request[8 + PAYLOAD_SIZE] = {};
    request[0] = ICMP_ECHO;
    request[4] = uint8_t(job.id >> 8);
    request[5] = uint8_t(job.id);
    request[6] = uint8_t(job.sequence >> 8);
    request[7] = uint8_t(job.sequence);
    // Fills the 32 bytes with a to z and then a to f.
    for (size_t i = 0; i < PAYLOAD_SIZE; ++i)
        request[8 + i] = uint8_t('a' + i % 26);
    // The checksum field must still be zero while the sum is computed, so bytes 2 and 3 are filled
    // in afterwards.
    uint16_t sum = Checksum(request, sizeof(request));
    request[2] = uint8_t(sum >> 8);
    request[3] = uint8_t(sum);

    // Taken after name resolution, so neither the round-trip time nor the timeout includes the
    // lookup.
    auto start = std::chrono::steady_clock::now();
    if (sendto(fd, request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&target), sizeof(target)) < 0) {
        std::string reason = std::strerror(errno);
        close(fd);
        return job.Finish(-1, "could not send the echo request: " + reason);
    }
    // The kernel puts its own identifier (the socket's port) into datagram echo requests.
    uint16_t id = job.id;
    // The port is read after sendto because an unbound socket gets it on its first send. ntohs
    // gives host order, the form in which IsReply assembles the identifier.
    if (!raw) {
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) id = ntohs(local.sin_port);
    }

    auto deadline = start + std::chrono::milliseconds(job.timeoutMs);
    uint8_t packet[1500];
    for (;;) {
        if (job.cancel.load()) break;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        // The cast drops fractions, so 1 is added: with 0.4 ms left, poll gets 1 instead of 0 and
        // the loop does not spin until the deadline.
        int wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
        pollfd entry{fd, POLLIN, 0};
        // A timeout and an interrupted call both go back to the top, where cancel and the deadline
        // are checked again.
        if (poll(&entry, 1, std::min(wait, POLL_SLICE_MS)) <= 0) continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        ssize_t size =
            recvfrom(fd, packet, sizeof(packet), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A raw socket also receives packets from other hosts, so a wrong sender only means
        // waiting on.
        if (size <= 0 || from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
        if (!IsReply(packet, size_t(size), raw, job, id)) continue;
        auto elapsed = std::chrono::steady_clock::now() - start;
        close(fd);
        // Truncated to whole milliseconds: a reply after 0.4 ms gives 0, which is a success, since
        // only negative values mean failure.
        return job.Finish(int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()), "");
    }
    close(fd);
    job.Finish(-1, job.cancel.load() ? "released" : "timed out");
}

class SystemPingRequest : public PingRequest {
public:
    explicit SystemPingRequest(std::shared_ptr<PingJob> job) : _job(std::move(job)) {}
    // Does not wait for the thread, which holds its own reference to the job and may still write
    // to it.
    ~SystemPingRequest() override { _job->cancel = true; }

    bool IsDone() const override { return _job->done.load(std::memory_order_acquire); }
    int RoundTripMs() const override { return IsDone() ? _job->rttMs : -1; }
    std::string ErrorText() const override { return IsDone() ? _job->error : std::string(); }

private:
    std::shared_ptr<PingJob> _job;
};

class SystemPinger : public Pinger {
public:
    // The threads must be joined here, since destroying a joinable std::thread terminates the
    // process. Cancel shortens the wait for a reply.
    ~SystemPinger() override {
        std::lock_guard lock(_mutex);
        for (auto& worker : _workers) {
            worker.job->cancel = true;
            worker.thread.join();
        }
    }

    bool IsAvailable() const override {
        // Permissions do not change while the game runs: one test socket decides.
        static const bool available = [] {
            bool raw = false;
            int fd = OpenSocket(raw);
            if (fd < 0) {
                WarnUnavailableOnce();
                return false;
            }
            close(fd);
            return true;
        }();
        return available;
    }

    std::unique_ptr<PingRequest> Start(std::string_view host, int timeoutMs) override {
        auto job = std::make_shared<PingJob>();
        job->host = std::string(host);
        job->timeoutMs = timeoutMs < 1 ? 1 : timeoutMs;
        uint32_t serial = ++_serial;
        // The serial is split over both fields to tell pings of this process apart: serial 65537
        // gives sequence 1 and the process id with its lowest bit flipped.
        job->id = uint16_t(getpid() ^ (serial >> 16));
        job->sequence = uint16_t(serial);
        // A rejected host gets a finished job and no thread, so the handle reports done at once.
        if (!IsValidHost(host)) {
            job->Finish(-1, "not an IPv4 address or host name");
            return std::make_unique<SystemPingRequest>(std::move(job));
        }
        std::lock_guard lock(_mutex);
        Reap();
        _workers.push_back(Worker{job, std::thread([job] { Run(*job); })});
        return std::make_unique<SystemPingRequest>(std::move(job));
    }

private:
    struct Worker {
        std::shared_ptr<PingJob> job;
        std::thread thread;
    };

    // Call with _mutex held. A job that is done has only its thread's exit left, so the join is
    // brief.
    void Reap() {
        for (auto it = _workers.begin(); it != _workers.end();) {
            if (!it->job->done.load()) {
                ++it;
                continue;
            }
            it->thread.join();
            it = _workers.erase(it);
        }
    }

    std::mutex _mutex;
    std::list<Worker> _workers;
    std::atomic<uint32_t> _serial{0};
};

bool IsHostNameLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

} // namespace

bool Pinger::IsValidHost(std::string_view host) {
    if (host.find('\0') != std::string_view::npos) return false;
    in_addr address{};
    if (inet_pton(AF_INET, std::string(host).c_str(), &address) == 1) return true;
    // Removed before the length test, so 253 characters plus the dot still pass. Only one goes:
    // "a.." becomes "a." and fails on its empty last label.
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    if (host.empty() || host.size() > 253) return false;
    while (true) {
        size_t dot = host.find('.');
        // Without a dot left, substr takes the whole rest as the last label. In "a..b" the second
        // label is empty and the host is refused.
        if (!IsHostNameLabel(host.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        host.remove_prefix(dot + 1);
    }
}

std::unique_ptr<Pinger> Pinger::CreateSystem() {
    return std::make_unique<SystemPinger>();
}

} // namespace eng
