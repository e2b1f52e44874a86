#pragma once
/// Drives the reachability checker by hand: a fake clock, scripted probes and a hand-stepped task scheduler.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/async/FrameTimes.h"
#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/FakeProbes.h"
#include "engine/net/NetProbes.h"
#include "services/network/NetworkConfigSO.h"
#include "services/network/NetworkConnectionManager.h"
#include "services/network/NetworkEvent.h"
#include "services/network/NetworkManager.h"
#include "tests/game/TestWorld.h"

/// The settings of the tests: loopback targets only, and the release pauses (100 ms, x1.5, up to 5000 ms).
inline eng::Json TestNetworkConfig() {
    return eng::Json{{"httpUrls", {"http://127.0.0.1:9/ok"}},
                     {"httpTimeout", 1},
                     {"pingHosts", {"127.0.0.1"}},
                     {"pingTimeout", 500},
                     {"baseRetryInterval", 100},
                     {"maxRetryInterval", 5000},
                     {"retryBackoffMultiplier", 1.5},
                     {"isVerboseLog", false}};
}

/// The value of a finished task (its failure or cancellation is rethrown).
template <class T> T ValueOf(eng::Task<T>& task) {
    std::optional<T> value;
    auto read = [](eng::Task<T>& t, std::optional<T>& out) -> eng::Task<void> { out = co_await t; };
    read(task, value).Forget();
    if (!value) throw std::logic_error("the task has not finished");
    return *value;
}

class NetworkFixture : public TestWorld {
protected:
    NetworkFixture() : workers(1, queue), scheduler(&workers, &queue) {
        eng::TaskScheduler::SetCurrent(&scheduler);
        eng::MonotonicClock::SetSource([this] { return now; });
        eng::NetProbes::SetReachability(reachability);
        eng::NetProbes::SetHttp(http);
        eng::NetProbes::SetPing(pinger);
        UseConfig(TestNetworkConfig());
    }
    /// While the scheduler and the workers still run: the checker's tasks end on them.
    ~NetworkFixture() override { EndWorld(); }

    /// Installs settings and makes the checker build its validators from them on next use.
    void UseConfig(const eng::Json& json) {
        NetworkConfigSO::SetInstance(NetworkConfigSO::FromJson(json));
        NetworkManager::ResetForTests();
    }
    void UseConfig(const char* key, eng::Json value) {
        eng::Json json = TestNetworkConfig();
        json[key] = std::move(value);
        UseConfig(json);
    }

    /// One frame of `dt` seconds: the clock moves, the queue drains, tasks resume.
    void Step(double dt = 0.001) {
        now += dt;
        times.unscaledDelta = times.scaledDelta = dt;
        times.unscaledTime += dt;
        times.scaledTime += dt;
        ++times.frameCount;
        queue.Drain();
        scheduler.Tick(times);
        scheduler.RunEndOfFrame();
    }
    /// Steps until `done` holds or `seconds` have passed; true when it held.
    template <class F> bool StepUntil(F done, double seconds = 30, double dt = 0.001) {
        double end = now + seconds;
        while (!done()) {
            if (now >= end) return false;
            Step(dt);
        }
        return true;
    }
    void StepFor(double seconds, double dt = 0.001) {
        double end = now + seconds - dt / 2;
        while (now < end)
            Step(dt);
    }
    /// Seconds since the test started.
    double Elapsed() const { return now - START; }

    static constexpr double START = 100;
    double now = START;
    std::shared_ptr<eng::FakeReachability> reachability = std::make_shared<eng::FakeReachability>();
    std::shared_ptr<eng::FakeHttpClient> http = std::make_shared<eng::FakeHttpClient>();
    std::shared_ptr<eng::FakePinger> pinger = std::make_shared<eng::FakePinger>();
    eng::LogCapture logs;
    eng::FrameTimes times;
    eng::MainThreadQueue queue;
    eng::WorkerPool workers;
    eng::TaskScheduler scheduler;
};
