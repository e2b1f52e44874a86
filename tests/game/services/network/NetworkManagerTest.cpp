/*
 * Follows connection checks, the timed connect loop and background tracking through
 * NetworkManager, down to the status they leave and the events they raise. A test sets the fake
 * device flag or scripts a probe, starts a request and steps the fake clock. The test class
 * listens on Ruvelink and records each event with its time, so both the order of events and the
 * growing pauses can be compared with exact lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/network/NetworkManager.h"
#include "services/network/Ruvelink.h"
#include "tests/game/services/network/NetworkFixture.h"

using eng::HttpResult;
using eng::NetworkReachability;
using eng::Task;
using eng::TaskStatus;

namespace {

// The same targets as in TestNetworkConfig; the checks ask for these, so replies have to be
// scripted under them.
constexpr const char* PAGE = "http://127.0.0.1:9/ok";
constexpr const char* HOST = "127.0.0.1";

class NetworkManagerTest : public NetworkFixture {
protected:
    NetworkManagerTest() {
        Ruvelink::SubscribeStatusChanged(this,
                                         [this](bool on) { Record(on ? "status:true" : "status:false"); });
        Ruvelink::SubscribeConnected(this, [this] { Record("success"); });
        Ruvelink::SubscribeDisconnected(this, [this] { Record("failed"); });
    }

    // Adds to both lists together, so one index gives an event and its time.
    void Record(std::string what) {
        events.push_back(std::move(what));
        eventTimes.push_back(Elapsed());
    }
    int CountOf(const std::string& what) const { return int(std::count(events.begin(), events.end(), what)); }
    /// Starts connected, with the record cleared.
    void Connect() {
        // From a disconnected start this raises status:true and success, which is why the record
        // is cleared afterwards and not before.
        NetworkConnectionManager::UpdateConnectionStatus(true, true);
        events.clear();
        eventTimes.clear();
    }
    template <class T> T Finish(Task<T>& task, double seconds = 30) {
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }, seconds));
        return ValueOf(task);
    }

    std::vector<std::string> events;
    std::vector<double> eventTimes;
};

TEST_F(NetworkManagerTest, NoCheckKindsSucceedAtOnce) {
    bool succeeded = false;
    NetworkManager::RequestIsConnected([&] { succeeded = true; }, {}, NetworkValidationType::None);
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(NetworkConnectionManager::IsConnected());
    EXPECT_EQ(events, (std::vector<std::string>{"status:true", "success"}));
    // Not even the device flag is read when no kind is asked for.
    EXPECT_EQ(reachability->CallCount(), 0);
}

TEST_F(NetworkManagerTest, UnreachableDeviceEndsTheCheckBeforeOtherProbes) {
    // Without a connected start the status would not change, and status:false would be absent
    // below.
    Connect();
    reachability->Set(NetworkReachability::NotReachable);
    NetworkManager::RequestIsConnected([&] { Record("onSucceeded"); }, [&] { Record("onFailed"); },
                                       NetworkValidationType::All);
    // The caller's own callback runs before the shared events are raised.
    EXPECT_EQ(events, (std::vector<std::string>{"onFailed", "status:false", "failed"}));
    EXPECT_TRUE(http->Calls().empty());
    EXPECT_TRUE(pinger->Calls().empty());
}

TEST_F(NetworkManagerTest, EveryCheckRunMustAnswerTrue) {
    struct Case {
        bool page, host;
        bool expected;
        /// The machine lets the game ping; when not, the ping check is left out and HTTP decides.
        bool pingAllowed = true;
    };
    // In the last two rows pinging is not allowed, so the host value plays no part: the first of
    // them passes with a failed host, and the other fails through HTTP alone.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                          Case{true, false, true, false}, Case{false, false, false, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "http " << c.page << " ping " << c.host << " allowed " << c.pingAllowed);
        // Makes the validators anew for each row, so that a change in whether pinging is allowed
        // is picked up.
        UseConfig(TestNetworkConfig());
        pinger->SetAvailable(c.pingAllowed);
        http->Respond(PAGE, c.page ? HttpResult::Success : HttpResult::ConnectionError, c.page ? 200 : 0,
                      0.01);
        pinger->Respond(HOST, c.host ? 1 : -1, 0.01);
        // The fakes keep their call lists across rows, so later counts are compared with these.
        size_t httpBefore = http->Calls().size(), pingBefore = pinger->Calls().size();
        Task<bool> check = NetworkManager::RequestIsConnectedAsync(NetworkValidationType::All);
        // Both probes start together.
        EXPECT_EQ(http->Calls().size(), httpBefore + 1);
        EXPECT_EQ(pinger->Calls().size(), pingBefore + (c.pingAllowed ? 1 : 0));
        EXPECT_EQ(Finish(check), c.expected);
        EXPECT_EQ(NetworkConnectionManager::IsConnected(), c.expected);
    }
}

TEST_F(NetworkManagerTest, UnchangedStatusRaisesOnlyTheSuccessOrFailureEvent) {
    for (int i = 0; i < 2; ++i)
        NetworkConnectionManager::UpdateConnectionStatus(true, true);
    for (int i = 0; i < 2; ++i)
        NetworkConnectionManager::UpdateConnectionStatus(false, false);
    EXPECT_EQ(events, (std::vector<std::string>{"status:true", "success", "success", "status:false", "failed",
                                                "failed"}));
}

TEST_F(NetworkManagerTest, StatusCallbacksMayReadAndSetTheStatus) {
    std::vector<bool> seen;
    // The status is stored before the callback runs, so it reads the new value. Setting the same
    // value again is no change and raises no status event, so the nested call does not recurse and
    // true adds one entry.
    Ruvelink::SubscribeStatusChanged(&seen, [&](bool on) {
        seen.push_back(NetworkConnectionManager::IsConnected());
        if (on) NetworkConnectionManager::SetIsConnected(true);
    });
    NetworkConnectionManager::SetIsConnected(true);
    NetworkConnectionManager::SetIsConnected(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The address of `seen` is the subscription key. The callback refers to this local vector, so
    // it has to be removed before the vector goes away.
    Ruvelink::UnsubscribeStatusChanged(&seen);
    NetworkConnectionManager::SetIsConnected(true);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(NetworkManagerTest, VerboseSettingWritesTheStatusLogs) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        UseConfig("isVerboseLog", verbose);
        // Back to disconnected, so that the first update is a change in both rounds and is logged
        // in the verbose one.
        NetworkConnectionManager::ResetForTests();
        logs.Clear();
        NetworkConnectionManager::UpdateConnectionStatus(true, true);
        NetworkConnectionManager::UpdateConnectionStatus(false, false);
        int expected = verbose ? 1 : 0;
        EXPECT_EQ(logs.Count("[NetworkConnectionManager] Connection status changed: True"), expected);
        EXPECT_EQ(logs.Count("[NetworkConnectionManager] Connection status changed: False"), expected);
        EXPECT_EQ(logs.Count("[NetworkConnectionManager] Connection successful"), expected);
        EXPECT_EQ(logs.Count("[NetworkConnectionManager] Connection failed"), expected);
    }
}

TEST_F(NetworkManagerTest, CancelledCheckLeavesTheStatusAlone) {
    Connect();
    http->Stall(PAGE);
    eng::CancellationSource source;
    Task<bool> check =
        NetworkManager::RequestIsConnectedAsync(NetworkValidationType::WebCheck, source.Token());
    StepFor(0.2);
    source.Cancel();
    ASSERT_TRUE(StepUntil([&] { return check.IsDone(); }, 0.1));
    // A cancelled validator answers false, but the check around it ends as cancelled. ValueOf
    // would throw here, so the status is read instead.
    EXPECT_EQ(check.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(NetworkConnectionManager::IsConnected());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(http->AbortCount(), 1);
}

TEST_F(NetworkManagerTest, ConnectLoopLeavesOtherChecksRunning) {
    http->Respond(PAGE, HttpResult::Success, 200, 0.3);
    bool answered = false;
    NetworkManager::RequestIsConnected([&] { answered = true; }, {}, NetworkValidationType::WebCheck);
    Task<bool> loop = NetworkManager::RequestTryConnect(1, NetworkValidationType::None);
    EXPECT_TRUE(Finish(loop));
    // The loop has already succeeded on its first check; the page answers after 0.3 s, within this
    // time.
    StepFor(0.4);
    EXPECT_TRUE(answered);
    EXPECT_EQ(http->AbortCount(), 0);
    EXPECT_TRUE(NetworkConnectionManager::IsConnected());
}

TEST_F(NetworkManagerTest, ConnectLoopOfNoDurationFailsWithoutChecking) {
    Task<bool> loop = NetworkManager::RequestTryConnect(0);
    ASSERT_TRUE(loop.IsDone());
    EXPECT_FALSE(ValueOf(loop));
    EXPECT_EQ(reachability->CallCount(), 0);
    // The status was already false, so there is no status event.
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
}

// The multiplier is applied before the first wait, so the pauses are 150, 225, 338, 507, 760 and
// 1140 ms. The validators' own pauses start at 100 ms instead.
TEST_F(NetworkManagerTest, ConnectLoopPausesGrowBeforeTheFirstWait) {
    reachability->Set(NetworkReachability::NotReachable);
    Task<bool> loop = NetworkManager::RequestTryConnect(3);
    EXPECT_FALSE(Finish(loop));
    // One failure per check, then one for the loop: checks at 0, 0.15, 0.375, 0.713, 1.22, 1.98; the pause of
    // 1140 ms after the last runs past the 3 s.
    const std::vector<double> expected{0, 0.15, 0.375, 0.713, 1.22, 1.98, 3.12};
    ASSERT_EQ(eventTimes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(eventTimes[i], expected[i], 0.004) << i;
    EXPECT_EQ(CountOf("failed"), 7);
}

TEST_F(NetworkManagerTest, ConnectLoopSucceedsAtTheFirstGoodCheck) {
    reachability->Set(NetworkReachability::NotReachable);
    Task<bool> loop = NetworkManager::RequestTryConnect(3);
    // Stops between the checks at 0.375 and 0.713 s, so the new flag is noticed at the later one
    // and not at once.
    StepFor(0.5);
    reachability->Set(NetworkReachability::LAN);
    EXPECT_TRUE(Finish(loop));
    EXPECT_NEAR(Elapsed(), 0.713, 0.004);
    EXPECT_TRUE(NetworkConnectionManager::IsConnected());
}

TEST_F(NetworkManagerTest, ConnectLoopCallbackFormReportsOnceMore) {
    UseConfig("isVerboseLog", true);
    int succeeded = 0, failed = 0;
    NetworkManager::RequestTryConnect(
        1, [&] { ++succeeded; }, [&] { ++failed; });
    StepFor(0.01);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    // The check's update, the loop's update and the callback form's own event.
    EXPECT_EQ(CountOf("success"), 3);
    EXPECT_TRUE(logs.Contains("[NetworkManager] Connection successful (callback)"));

    reachability->Set(NetworkReachability::NotReachable);
    // The first check fails and its 150 ms pause runs past the 0.1 s duration, so the loop gives
    // up after one check.
    NetworkManager::RequestTryConnect(
        0.1f, [&] { ++succeeded; }, [&] { ++failed; });
    StepFor(0.5);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(logs.Contains("[NetworkManager] Connection attempts failed within duration (callback)"));
}

TEST_F(NetworkManagerTest, CancelledConnectLoopCallsNeitherCallback) {
    reachability->Set(NetworkReachability::NotReachable);
    eng::CancellationSource source;
    int calls = 0;
    NetworkManager::RequestTryConnect(
        3, [&] { ++calls; }, [&] { ++calls; }, NetworkValidationType::Default, source.Token());
    StepFor(0.1);
    // Drops the failure of the first check; the loop is now inside its 150 ms pause.
    events.clear();
    source.Cancel();
    StepFor(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(NetworkManagerTest, TrackingRunsOneLoopAndChecksAgainAfterThePause) {
    auto first = NetworkManager::StartConnectionTracking();
    auto second = NetworkManager::StartConnectionTracking();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(NetworkManager::IsTracking());
    // Connected: a check every 100 ms.
    StepFor(0.45);
    // Checks at 0, 0.1, 0.2, 0.3 and 0.4 s.
    EXPECT_EQ(reachability->CallCount(), 5);
    // Disconnected: the pause grows (150, 225 ms ...).
    reachability->Set(NetworkReachability::NotReachable);
    int before = reachability->CallCount();
    // Brings the clock to 0.5 s, where the last short pause ends. The check there fails and starts
    // the longer pauses, which end at 0.65 and 0.875 s.
    StepFor(0.05);
    EXPECT_EQ(reachability->CallCount(), before + 1);
    StepFor(0.15);
    EXPECT_EQ(reachability->CallCount(), before + 2);
    StepFor(0.225);
    EXPECT_EQ(reachability->CallCount(), before + 3);
    EXPECT_FALSE(NetworkConnectionManager::IsConnected());
}

TEST_F(NetworkManagerTest, StoppingTrackingEndsTheLoopAndKeepsTheStatus) {
    NetworkManager::StartConnectionTracking();
    StepFor(0.05);
    ASSERT_TRUE(NetworkConnectionManager::IsConnected());
    events.clear();
    NetworkManager::StopConnectionTracking();
    StepFor(0.5);
    EXPECT_FALSE(NetworkManager::IsTracking());
    EXPECT_EQ(reachability->CallCount(), 1);
    EXPECT_TRUE(NetworkConnectionManager::IsConnected());
    EXPECT_TRUE(events.empty());
}

TEST_F(NetworkManagerTest, CancellingTheReturnedSourceEndsTracking) {
    auto source = NetworkManager::StartConnectionTracking();
    StepFor(0.05);
    source->Cancel();
    StepFor(0.2);
    EXPECT_FALSE(NetworkManager::IsTracking());
    // A cancelled source stays cancelled, so a new start needs a new one.
    auto next = NetworkManager::StartConnectionTracking();
    EXPECT_NE(next, source);
    EXPECT_FALSE(next->IsCancellationRequested());
}

TEST_F(NetworkManagerTest, RestartedTrackingIsNotEndedByTheOldLoop) {
    auto old = NetworkManager::StartConnectionTracking();
    StepFor(0.05);
    NetworkManager::StopConnectionTracking();
    // No frame passes between stop and start, so the old loop may wind up when the new one is
    // already in place, and must not clear its state.
    auto fresh = NetworkManager::StartConnectionTracking();
    EXPECT_NE(old, fresh);
    int before = reachability->CallCount();
    StepFor(1.0);
    EXPECT_TRUE(NetworkManager::IsTracking());
    // At 100 ms apart about ten checks fit in 1 s; the bound of nine leaves room for rounding.
    EXPECT_GE(reachability->CallCount(), before + 9);
}

TEST_F(NetworkManagerTest, GameTimeStandingStillDoesNotStopTheClock) {
    reachability->Set(NetworkReachability::NotReachable);
    Task<bool> loop = NetworkManager::RequestTryConnect(1);
    // Frames with game time frozen: only the monotonic clock moves.
    double end = now + 2;
    while (!loop.IsDone() && now < end) {
        // Step would move game time along with the clock, so the frame is written out here. The
        // checks at 0, 0.15, 0.375 and 0.713 s fail, and the next pause ends at 1.22 s, past the 1
        // s duration and within the 2 s limit.
        now += 0.001;
        times.unscaledDelta = 0.001;
        times.scaledDelta = 0;
        queue.Drain();
        scheduler.Tick(times);
        scheduler.RunEndOfFrame();
    }
    ASSERT_TRUE(loop.IsDone());
    EXPECT_FALSE(ValueOf(loop));
}

} // namespace
