/*
 * Checks the HTTP validator and the whole connection check over real sockets on the local machine,
 * with a server that records its requests. The fixture's fakes for the clock, HTTP and ping are
 * switched off, while the device flag stays fake. Finish runs the frames in real time, so elapsed
 * time is tested only as a lower bound, and the recorded requests show what was tried.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/Pinger.h"
#include "services/network/HttpAccessValidator.h"
#include "services/network/NetworkManager.h"
#include "tests/engine/net/LoopbackHttpServer.h"
#include "tests/game/services/network/NetworkFixture.h"

using eng::Task;

namespace {

/// The checker with the real HTTP client and pinger against loopback targets, on the real clock.
class LoopbackNetworkTest : public NetworkFixture {
protected:
    LoopbackNetworkTest() {
        // The base constructor has already installed its fakes, so they are taken out here.
        // UseConfig comes last so that the validators are built from the changed settings.
        eng::MonotonicClock::SetSource(nullptr);
        eng::NetProbes::SetHttp(nullptr);
        eng::NetProbes::SetPing(nullptr);
        eng::Json json = TestNetworkConfig();
        json["httpUrls"] = {server.Url("/ok")};
        json["baseRetryInterval"] = 50;
        json["maxRetryInterval"] = 1000;
        json["isVerboseLog"] = true;
        UseConfig(json);
    }

    /// Runs frames on the real clock until the task is done, at most `seconds`.
    template <class T> T Finish(Task<T>& task, double seconds = 3) {
        // The deadline uses the steady clock because the fixture's `now` stands still here.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.IsDone() && std::chrono::steady_clock::now() < end) {
            queue.Drain();
            scheduler.Tick(times);
            scheduler.RunEndOfFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(task.IsDone());
        return ValueOf(task);
    }

    // Tries one real ping with a pinger of its own, so no scheduler is needed; the 1 s limit is
    // twice the ping's timeout.
    static bool PingAvailable() {
        auto pinger = eng::Pinger::CreateSystem();
        auto ping = pinger->Start("127.0.0.1", 500);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!ping->IsDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return ping->RoundTripMs() >= 0;
    }

    eng::test::LoopbackHttpServer server;
};

TEST_F(LoopbackNetworkTest, AllChecksPassAgainstLoopback) {
    ASSERT_NE(server.Port(), 0);
    bool ping = PingAvailable();
    auto type = ping ? NetworkValidationType::All : NetworkValidationType::WebCheck;
    Task<bool> check = NetworkManager::RequestIsConnectedAsync(type);
    EXPECT_TRUE(Finish(check));
    EXPECT_TRUE(NetworkConnectionManager::IsConnected());
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"HEAD /ok"}));
    if (!ping) GTEST_SKIP() << "ICMP sockets are not permitted here; only the HTTP check ran";
}

TEST_F(LoopbackNetworkTest, PagesAreTriedInOrderUntilOneAnswers) {
    std::string closed =
        "http://127.0.0.1:" + std::to_string(eng::test::LoopbackHttpServer::ClosedPort()) + "/ok";
    HttpAccessValidator validator({closed, server.Url("/missing"), server.Url("/ok")}, 1);
    Task<bool> answer = validator.ValidateAccessAsync();
    EXPECT_TRUE(Finish(answer));
    // The closed port leaves no entry because no request reaches the server there, and one entry
    // per page shows that a single pass was enough.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"HEAD /missing", "HEAD /ok"}));
}

TEST_F(LoopbackNetworkTest, ErrorStatusIsUnreachableUntilTheBudgetEnds) {
    HttpAccessValidator validator({server.Url("/fail")}, 1);
    auto start = std::chrono::steady_clock::now();
    Task<bool> answer = validator.ValidateAccessAsync();
    EXPECT_FALSE(Finish(answer));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // The first three attempts are parted by pauses of 50 and 75 ms, which leaves most of the 1 s
    // budget.
    EXPECT_GE(server.Requests().size(), 3u) << "repeated with growing pauses";
}

} // namespace
