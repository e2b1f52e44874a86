/*
 * Keeps one process-wide set of network probes behind a mutex and hands out shared pointers to
 * them. Getters prefer an installed probe and otherwise create and keep the system one. Callers
 * own a share, so replacing a probe does not destroy one still in use.
 */
#include "engine/net/NetProbes.h"

#include <mutex>

namespace eng {
namespace {

struct Probes {
    std::mutex mutex;
    std::shared_ptr<ReachabilityProbe> reachability;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<Pinger> ping;
    std::shared_ptr<ReachabilityProbe> systemReachability;
    std::shared_ptr<HttpClient> systemHttp;
    std::shared_ptr<Pinger> systemPing;
};

Probes& State() {
    static Probes probes;
    return probes;
}

// Call with the mutex held: make runs under it, so threads racing for the first use get the same
// probe. An installed probe returns early, without creating the system one.
template <class T, class Make>
std::shared_ptr<T> Pick(const std::shared_ptr<T>& installed, std::shared_ptr<T>& system, Make make) {
    if (installed) return installed;
    if (!system) system = make();
    return system;
}

} // namespace

std::shared_ptr<ReachabilityProbe> NetProbes::Reachability() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Pick(s.reachability, s.systemReachability, [] { return ReachabilityProbe::CreateSystem(); });
}

std::shared_ptr<HttpClient> NetProbes::Http() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Pick(s.http, s.systemHttp, [] { return HttpClient::CreateCurl(); });
}

std::shared_ptr<Pinger> NetProbes::Ping() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Pick(s.ping, s.systemPing, [] { return Pinger::CreateSystem(); });
}

void NetProbes::SetReachability(std::shared_ptr<ReachabilityProbe> probe) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.reachability = std::move(probe);
}

void NetProbes::SetHttp(std::shared_ptr<HttpClient> client) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.http = std::move(client);
}

void NetProbes::SetPing(std::shared_ptr<Pinger> pinger) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.ping = std::move(pinger);
}

// Clears only the installed probes; system ones already made are kept and handed out again.
void NetProbes::ResetForTests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.reachability.reset();
    s.http.reset();
    s.ping.reset();
}

} // namespace eng
