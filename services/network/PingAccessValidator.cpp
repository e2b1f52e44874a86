/*
 * Answers true once one host replies to a ping. ValidateAccessAsync hands RetryHelper an attempt
 * that walks the hosts in order through TryAllHosts, and TryHost polls a single request until it
 * is done, late or cancelled.
 */
#include "services/network/PingAccessValidator.h"

#include "engine/async/FrameWaits.h"
#include "engine/base/Clock.h"
#include "engine/net/NetProbes.h"
#include "services/network/RetryHelper.h"

namespace {

// A finished ping is noticed up to about this much later.
constexpr double POLL_SECONDS = 0.05;

} // namespace

PingAccessValidator::PingAccessValidator(std::vector<std::string> pingHosts, int timeout)
    : _pingHosts(std::move(pingHosts)), _timeout(timeout), _config(NetworkConfigSO::Instance()) {}

eng::Task<bool> PingAccessValidator::ValidateAccessAsync(eng::CancellationToken cancellationToken) {
    // Hosts and time-out are captured by value, so the attempt does not refer back to this object.
    auto attempt = [hosts = _pingHosts, timeout = _timeout](eng::CancellationToken token) {
        return TryAllHosts(hosts, timeout, token);
    };
    // False equals bool{}, so RetryHelper repeats a failed attempt. The budget is tested only
    // between attempts: with 3000 ms, two silent hosts can take about 6 s.
    return RetryHelper::RetryWithBackoff<bool>(attempt, float(_timeout) / 1000.0f, _config,
                                               cancellationToken);
}

bool PingAccessValidator::IsAvailable() const {
    return eng::NetProbes::Ping()->IsAvailable();
}

eng::Task<bool> PingAccessValidator::TryAllHosts(std::vector<std::string> hosts, int timeout,
                                                 eng::CancellationToken token) {
    for (const std::string& host : hosts)
        if (co_await TryHost(host, timeout, token)) co_return true;
    co_return false;
}

eng::Task<bool> PingAccessValidator::TryHost(std::string host, int timeout, eng::CancellationToken token) {
    std::unique_ptr<eng::PingRequest> ping = eng::NetProbes::Ping()->Start(host, timeout);
    if (!ping) co_return false;
    double start = eng::MonotonicClock::NowSeconds();
    while (!ping->IsDone()) {
        if (token.IsCancellationRequested()) co_return false;
        float elapsedMs = float(eng::MonotonicClock::NowSeconds() - start) * 1000.0f;
        if (elapsedMs > float(timeout)) co_return false;
        bool cancelled = false;
        try {
            co_await eng::DelayRealtime(POLL_SECONDS, token);
        } catch (...) {
            cancelled = true;
        }
        if (cancelled) co_return false;
    }
    // A negative round trip counts as no reply; 0 ms is a valid one.
    co_return ping->RoundTripMs() >= 0;
}
