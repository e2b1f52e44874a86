/*
 * Runs the curl-backed HttpClient against an in-process loopback server and checks the outcome of
 * HEAD requests and what becomes of their connections. The fixture gives a test its own server and
 * client; the test starts a request, polls IsDone up to a limit, and only then reads result, code
 * and error text. Tests that interrupt a request begin with StartStalled, so that the abort,
 * release or client destruction hits a live connection. The HTTPS test builds its own server,
 * since the fixture's speaks plain HTTP.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackHttpServer.h"
#include "tests/engine/net/SelfSignedTls.h"

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResult;
using eng::test::LoopbackHttpServer;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Polls every 5 ms until `done` holds or `limit` seconds have passed.
bool WaitFor(const std::function<bool()>& done, double limit = 3) {
    auto start = Clock::now();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (SecondsSince(start) > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool WaitDone(const HttpRequest& request, double limit = 3) {
    return WaitFor([&] { return request.IsDone(); }, limit);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(server.Port(), 0) << "the loopback server did not start"; }

    /// Starts a stalled request and waits until the server holds its connection.
    std::unique_ptr<HttpRequest> StartStalled(int timeoutSeconds = 5) {
        auto request = client->StartHead(server.Url("/stall"), timeoutSeconds);
        // The server counts a connection on accepting it, before reading from it, so the recorded
        // request line is awaited too. Comparing with exactly 1 requires that no earlier
        // connection to this server is still open. EXPECT is used because ASSERT cannot return
        // from a function that yields a value.
        EXPECT_TRUE(WaitFor([&] { return server.OpenConnections() == 1 && !server.Requests().empty(); }));
        return request;
    }

    // Members are destroyed in reverse order: the client goes first, then the server stops and
    // joins its connection threads.
    LoopbackHttpServer server;
    std::unique_ptr<HttpClient> client = HttpClient::CreateCurl();
};

TEST_F(HttpClientTest, ResultFollowsTheResponseStatus) {
    struct Case {
        const char* path;
        HttpResult result;
        int code;
    };
    const Case cases[] = {
        {"/ok", HttpResult::Success, 200},
        {"/missing", HttpResult::ProtocolError, 404},
        {"/fail", HttpResult::ProtocolError, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = client->StartHead(server.Url(c.path), 2);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_EQ(request->ResponseCode(), c.code);
        // Error text must be empty exactly on success, so a 404 or 500 has to carry a text
        // although the server answered.
        EXPECT_EQ(request->ErrorText().empty(), c.result == HttpResult::Success);
    }
    // The order is fixed only because the loop waits for one request before starting the next; the
    // server handles connections on separate threads.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"HEAD /ok", "HEAD /missing", "HEAD /fail"}));
}

TEST_F(HttpClientTest, RequestsThatReachNoServerFail) {
    struct Case {
        std::string url;
        HttpResult result;
    };
    // A refused connection is a ConnectionError, while a scheme the client does not speak counts
    // as a ProtocolError although no server replied.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/ok",
         HttpResult::ConnectionError},
        // Only http and https are spoken.
        {"file:///etc/hostname", HttpResult::ProtocolError},
        {"ftp://127.0.0.1:" + std::to_string(server.Port()) + "/ok", HttpResult::ProtocolError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = client->StartHead(c.url, 2);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_FALSE(request->ErrorText().empty());
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, UnansweredRequestEndsAfterItsWholeSecondTimeout) {
    auto start = Clock::now();
    auto request = client->StartHead(server.Url("/stall"), 1);
    ASSERT_TRUE(WaitDone(*request, 3));
    double elapsed = SecondsSince(start);
    // The lower bound leaves 0.1 s for timer slack; the upper one fails if the 1 s timeout is
    // stretched to 2 s.
    EXPECT_GE(elapsed, 0.9);
    EXPECT_LT(elapsed, 2.0);
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
}

TEST_F(HttpClientTest, AbortEndsTheRequestWithinOnePoll) {
    auto request = StartStalled();
    // /stall never answers and the timeout is 5 s, so an end within the next moments can only come
    // from Abort.
    ASSERT_FALSE(request->IsDone());
    auto start = Clock::now();
    request->Abort();
    ASSERT_TRUE(WaitDone(*request, 1));
    EXPECT_LT(SecondsSince(start), 0.05);
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    // The server lowers its count on the connection's own thread after noticing the close, hence
    // the polling.
    EXPECT_TRUE(WaitFor([&] { return server.OpenConnections() == 0; }, 1)) << "the connection stayed open";
}

TEST_F(HttpClientTest, ReleasingAnUnfinishedRequestClosesItsConnection) {
    auto request = StartStalled();
    request.reset();
    EXPECT_TRUE(WaitFor([&] { return server.OpenConnections() == 0; }, 1));
    // The client must stay usable after one of its requests was dropped midway.
    auto next = client->StartHead(server.Url("/ok"), 2);
    ASSERT_TRUE(WaitDone(*next));
    EXPECT_EQ(next->Result(), HttpResult::Success);
}

TEST_F(HttpClientTest, DestroyingTheClientFinishesWhatIsOpen) {
    auto request = StartStalled();
    client.reset();
    // There is no waiting here: the client's destructor has to finish the request before it
    // returns, and the request object must stay readable afterwards.
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
}

TEST(HttpsClientTest, SelfSignedCertificateIsRejected) {
    eng::test::SelfSignedTls tls;
    if (!tls.Available()) GTEST_SKIP() << "the TLS library's functions were not found in the process";
    LoopbackHttpServer server(&tls);
    ASSERT_NE(server.Port(), 0);
    auto client = HttpClient::CreateCurl();
    auto request = client->StartHead(server.Url("/ok"), 2);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    EXPECT_NE(request->ErrorText().find("certificate"), std::string::npos) << request->ErrorText();
    // The server records a request line only after a successful handshake, so an empty list shows
    // that the client stopped before sending one.
    EXPECT_TRUE(server.Requests().empty()) << "a request went over the untrusted connection";
}

} // namespace
