#pragma once
/// Scripted stand-ins for the network probes: tests say how each target answers and when.
#include <atomic>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/Pinger.h"
#include "engine/net/ReachabilityProbe.h"

namespace eng {

/// Pass as a delay for a probe that never answers by itself.
constexpr double NEVER = std::numeric_limits<double>::infinity();

/// Reports whatever the test set (LAN at first).
class FakeReachability : public ReachabilityProbe {
public:
    NetworkReachability Current() override {
        ++_calls;
        return _value.load();
    }
    void Set(NetworkReachability value) { _value = value; }
    int CallCount() const { return _calls.load(); }

private:
    std::atomic<NetworkReachability> _value{NetworkReachability::LAN};
    std::atomic<int> _calls{0};
};

/// Answers each URL as scripted; a request is done once its delay has passed on the monotonic clock (so a
/// test's fake clock drives it). Unscripted URLs fail at once with a ConnectionError.
class FakeHttpClient : public HttpClient {
public:
    struct Call {
        std::string url;
        int timeoutSeconds = 0;
    };

    void Respond(const std::string& url, HttpResult result, int responseCode = 0, double delaySeconds = 0);
    /// The request stays unfinished until aborted.
    void Stall(const std::string& url) { Respond(url, HttpResult::ConnectionError, 0, NEVER); }

    std::unique_ptr<HttpRequest> StartHead(std::string_view url, int timeoutSeconds) override;

    std::vector<Call> Calls() const;
    int AbortCount() const { return _shared->aborts.load(); }
    /// Requests whose handle is still held.
    int OpenCount() const { return _shared->open.load(); }

    struct Shared {
        std::atomic<int> aborts{0};
        std::atomic<int> open{0};
    };

private:
    struct Script {
        HttpResult result = HttpResult::ConnectionError;
        int code = 0;
        double delay = 0;
    };
    mutable std::mutex _mutex;
    std::map<std::string, Script, std::less<>> _scripts;
    std::vector<Call> _calls;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

/// Answers each host as scripted, like FakeHttpClient; unscripted hosts fail at once.
class FakePinger : public Pinger {
public:
    struct Call {
        std::string host;
        int timeoutMs = 0;
    };

    /// A negative round-trip time makes the ping fail.
    void Respond(const std::string& host, int roundTripMs, double delaySeconds = 0);
    void Stall(const std::string& host) { Respond(host, -1, NEVER); }

    std::unique_ptr<PingRequest> Start(std::string_view host, int timeoutMs) override;
    /// As a machine where the game may not send echo requests (pings still answer as scripted).
    void SetAvailable(bool available) { _available = available; }
    bool IsAvailable() const override { return _available.load(); }

    std::vector<Call> Calls() const;
    int OpenCount() const { return _open->load(); }

private:
    struct Script {
        int rtt = -1;
        double delay = 0;
    };
    mutable std::mutex _mutex;
    std::map<std::string, Script, std::less<>> _scripts;
    std::vector<Call> _calls;
    std::shared_ptr<std::atomic<int>> _open = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> _available{true};
};

} // namespace eng
