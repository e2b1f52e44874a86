/*
 * Plays scripted HTTP and ping replies by the clock, without touching the network. Respond stores
 * a reply per URL or host; StartHead and Start record the call, copy the matching script and
 * return a request that finishes after the scripted delay. No thread or callback completes a
 * request: each query compares the clock with _doneAt. Requests hold their counters by shared_ptr,
 * so they can outlive the object that started them.
 */
#include "engine/net/FakeProbes.h"

#include "engine/base/Clock.h"

namespace eng {
namespace {

class FakeHttpRequest : public HttpRequest {
public:
    FakeHttpRequest(HttpResult result, int code, double doneAt,
                    std::shared_ptr<FakeHttpClient::Shared> shared)
        : _result(result), _code(code), _doneAt(doneAt), _shared(std::move(shared)) {
        // Goes through the member, because the parameter of the same purpose is empty after the
        // move.
        ++_shared->open;
    }
    ~FakeHttpRequest() override {
        // A request destroyed while still pending counts as an abort; a finished one does not.
        Abort();
        --_shared->open;
    }

    bool IsDone() const override { return _aborted || MonotonicClock::NowSeconds() >= _doneAt; }
    HttpResult Result() const override {
        // Has to come first: IsDone is also true after an abort and would let the scripted result
        // through.
        if (_aborted) return HttpResult::ConnectionError;
        return IsDone() ? _result : HttpResult::InProgress;
    }
    int ResponseCode() const override { return IsDone() && !_aborted ? _code : 0; }
    std::string ErrorText() const override {
        if (_aborted) return "aborted";
        return IsDone() && _result != HttpResult::Success ? "scripted failure" : "";
    }
    void Abort() override {
        // Makes a repeated or late abort do nothing, so aborts grows at most once per request and
        // a finished result stays.
        if (IsDone()) return;
        _aborted = true;
        ++_shared->aborts;
    }

private:
    HttpResult _result;
    int _code;
    double _doneAt;
    bool _aborted = false;
    std::shared_ptr<FakeHttpClient::Shared> _shared;
};

class FakePingRequest : public PingRequest {
public:
    FakePingRequest(int rtt, double doneAt, std::shared_ptr<std::atomic<int>> open)
        : _rtt(rtt), _doneAt(doneAt), _open(std::move(open)) {
        ++*_open;
    }
    ~FakePingRequest() override { --*_open; }

    bool IsDone() const override { return MonotonicClock::NowSeconds() >= _doneAt; }
    // A pending ping gives -1 and a scripted failure is negative too, so only IsDone tells them
    // apart.
    int RoundTripMs() const override { return IsDone() ? _rtt : -1; }
    std::string ErrorText() const override { return IsDone() && _rtt < 0 ? "scripted failure" : ""; }

private:
    int _rtt;
    double _doneAt;
    std::shared_ptr<std::atomic<int>> _open;
};

} // namespace

void FakeHttpClient::Respond(const std::string& url, HttpResult result, int responseCode,
                             double delaySeconds) {
    std::lock_guard lock(_mutex);
    // Replaces an earlier script for the URL; requests already started keep the values they were
    // given.
    _scripts[url] = Script{result, responseCode, delaySeconds};
}

std::unique_ptr<HttpRequest> FakeHttpClient::StartHead(std::string_view url, int timeoutSeconds) {
    std::lock_guard lock(_mutex);
    // The timeout is recorded but not applied: a longer scripted delay still ends in the scripted
    // result.
    _calls.push_back(Call{std::string(url), timeoutSeconds});
    Script script;
    if (auto it = _scripts.find(url); it != _scripts.end()) script = it->second;
    return std::make_unique<FakeHttpRequest>(script.result, script.code,
                                             MonotonicClock::NowSeconds() + script.delay, _shared);
}

std::vector<FakeHttpClient::Call> FakeHttpClient::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

void FakePinger::Respond(const std::string& host, int roundTripMs, double delaySeconds) {
    std::lock_guard lock(_mutex);
    _scripts[host] = Script{roundTripMs, delaySeconds};
}

std::unique_ptr<PingRequest> FakePinger::Start(std::string_view host, int timeoutMs) {
    std::lock_guard lock(_mutex);
    _calls.push_back(Call{std::string(host), timeoutMs});
    Script script;
    if (auto it = _scripts.find(host); it != _scripts.end()) script = it->second;
    // With a delay of 0 the request is done at its first query, since the comparison with _doneAt
    // includes equality.
    return std::make_unique<FakePingRequest>(script.rtt, MonotonicClock::NowSeconds() + script.delay, _open);
}

std::vector<FakePinger::Call> FakePinger::Calls() const {
    // The copy is made under the lock, so the caller can read it while other threads start pings.
    std::lock_guard lock(_mutex);
    return _calls;
}

} // namespace eng
