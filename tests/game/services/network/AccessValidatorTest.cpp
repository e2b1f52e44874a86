/*
 * Runs the three access validators on the fixture's fake clock, with scripted replies in place of
 * a network. A test scripts a reply, builds a validator and starts its task, and StepUntil then
 * moves the clock in 1 ms frames until the task ends. ValueOf gives the answer, while the fake
 * probes' call lists and Elapsed show how many attempts were made and how long they took.
 */
#include <gtest/gtest.h>

#include "services/network/HttpAccessValidator.h"
#include "services/network/PingAccessValidator.h"
#include "services/network/ReachabilityAccessValidator.h"
#include "tests/game/services/network/NetworkFixture.h"

using eng::HttpResult;
using eng::NetworkReachability;
using eng::Task;

namespace {

using AccessValidatorTest = NetworkFixture;

// Keys for scripted replies: the fake HTTP client answers for these URLs, so nothing has to listen
// there.
constexpr const char* OK = "http://127.0.0.1:9/ok";
constexpr const char* DOWN = "http://127.0.0.1:9/down";

TEST_F(AccessValidatorTest, ReachabilityAnswersFromTheDeviceFlagAtOnce) {
    struct Case {
        NetworkReachability flag;
        bool cancelled;
        bool expected;
    };
    const Case cases[] = {
        {NetworkReachability::NotReachable, false, false},
        {NetworkReachability::Carrier, false, true},
        {NetworkReachability::LAN, false, true},
        {NetworkReachability::LAN, true, false},
    };
    ReachabilityAccessValidator validator;
    for (const Case& c : cases) {
        reachability->Set(c.flag);
        eng::CancellationSource source;
        // Cancelling before the call gives false even with LAN set. The answer is a plain value,
        // not a cancelled task, which ValueOf would rethrow.
        if (c.cancelled) source.Cancel();
        Task<bool> answer = validator.ValidateAccessAsync(source.Token());
        ASSERT_TRUE(answer.IsDone());
        EXPECT_EQ(ValueOf(answer), c.expected) << int(c.flag) << " cancelled " << c.cancelled;
    }
}

TEST_F(AccessValidatorTest, OnlyASuccessfulResponseCountsAsReachable) {
    struct Case {
        HttpResult result;
        int code;
        bool expected;
    };
    // The last row pairs code 200 with a failed result: the result decides, not the status code.
    const Case cases[] = {
        {HttpResult::Success, 200, true},
        {HttpResult::ProtocolError, 404, false},
        {HttpResult::ProtocolError, 500, false},
        {HttpResult::ConnectionError, 0, false},
        {HttpResult::DataProcessingError, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        http->Respond(OK, c.result, c.code, 0.02);
        HttpAccessValidator validator({OK}, 1);
        Task<bool> answer = validator.ValidateAccessAsync();
        // A failing row does not end on its first reply; it repeats until the 1 s budget is spent.
        ASSERT_TRUE(StepUntil([&] { return answer.IsDone(); }));
        EXPECT_EQ(ValueOf(answer), c.expected);
    }
}

TEST_F(AccessValidatorTest, LaterPagesAreTriedInTheSameAttempt) {
    http->Respond(DOWN, HttpResult::ConnectionError, 0, 0.18);
    http->Respond(OK, HttpResult::Success, 200, 0.08);
    // One pass covers both pages with no pause between them: a 100 ms pause would put the end at
    // 0.4 s, not 0.3 s.
    HttpAccessValidator validator({DOWN, OK}, 1);
    Task<bool> answer = validator.ValidateAccessAsync();
    ASSERT_TRUE(StepUntil([&] { return answer.IsDone(); }));
    EXPECT_TRUE(ValueOf(answer));
    auto calls = http->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].url, DOWN);
    EXPECT_EQ(calls[1].url, OK);
    // Each request is polled every 50 ms: done at the polls of 0.2 s and then 0.1 s.
    EXPECT_NEAR(Elapsed(), 0.3, 0.01);
}

// With nothing to probe an attempt takes no time, so the pauses make up the whole run: 100, 150,
// 225, 338 and 507 ms, 1.32 s in all. The budget limits when an attempt may start, not when its
// pause ends.
TEST_F(AccessValidatorTest, EmptyListsRepeatUntilTheBudgetIsSpent) {
    HttpAccessValidator web({}, 1);
    PingAccessValidator ping({}, 500);
    Task<bool> webAnswer = web.ValidateAccessAsync();
    Task<bool> pingAnswer = ping.ValidateAccessAsync();
    // The 1 s web budget outlasts the 500 ms ping budget, so the time checked below is the web
    // validator's.
    ASSERT_TRUE(StepUntil([&] { return webAnswer.IsDone() && pingAnswer.IsDone(); }));
    EXPECT_FALSE(ValueOf(webAnswer));
    EXPECT_FALSE(ValueOf(pingAnswer));
    // Attempts at 0, 0.1, 0.25, 0.475, 0.813 s; the pause after the last ends at 1.32 s.
    EXPECT_NEAR(Elapsed(), 1.32, 0.01);
}

TEST_F(AccessValidatorTest, RequestTimeoutIsTheBudgetRoundedUpToWholeSeconds) {
    http->Respond(OK, HttpResult::Success, 200);
    for (float timeout : {2.2f, 3.0f, 0.5f}) {
        HttpAccessValidator validator({OK}, timeout);
        Task<bool> answer = validator.ValidateAccessAsync();
        ASSERT_TRUE(StepUntil([&] { return answer.IsDone(); }));
    }
    auto calls = http->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].timeoutSeconds, 3);
    // A whole number of seconds is kept: 3.0 stays 3, while 2.2 goes up to 3 and 0.5 to 1.
    EXPECT_EQ(calls[1].timeoutSeconds, 3);
    EXPECT_EQ(calls[2].timeoutSeconds, 1);
}

TEST_F(AccessValidatorTest, CancellingAbortsTheRunningRequestWithinOnePoll) {
    http->Stall(OK);
    http->Stall(DOWN);
    eng::CancellationSource source;
    HttpAccessValidator validator({OK, DOWN}, 3);
    Task<bool> answer = validator.ValidateAccessAsync(source.Token());
    StepFor(0.2);
    ASSERT_FALSE(answer.IsDone());
    source.Cancel();
    double cancelledAt = Elapsed();
    ASSERT_TRUE(StepUntil([&] { return answer.IsDone(); }, 1));
    // Ten frames of 1 ms, plus half a frame for rounding in the clock's sums; waiting out a 50 ms
    // poll interval would be too slow.
    EXPECT_LE(Elapsed() - cancelledAt, 0.0105);
    EXPECT_FALSE(ValueOf(answer));
    // The attempt goes on to the next page, which is sent and aborted at its first poll.
    EXPECT_EQ(http->Calls().size(), 2u);
    EXPECT_EQ(http->AbortCount(), 2);
    EXPECT_EQ(http->OpenCount(), 0) << "every request is released";
}

TEST_F(AccessValidatorTest, PingAnswersByRoundTripTime) {
    struct Case {
        int rtt;
        bool expected;
    };
    // A round trip of 0 ms is a valid answer; a negative time stands for none, and that row ends
    // only when the 500 ms budget is used up.
    for (const Case& c : {Case{0, true}, Case{12, true}, Case{-1, false}}) {
        pinger->Respond("127.0.0.1", c.rtt, 0.01);
        PingAccessValidator validator({"127.0.0.1"}, 500);
        Task<bool> answer = validator.ValidateAccessAsync();
        ASSERT_TRUE(StepUntil([&] { return answer.IsDone(); }));
        EXPECT_EQ(ValueOf(answer), c.expected) << c.rtt;
    }
}

TEST_F(AccessValidatorTest, UnansweredPingGivesUpAfterItsTimeout) {
    pinger->Stall("127.0.0.1");
    PingAccessValidator validator({"127.0.0.1"}, 500);
    Task<bool> answer = validator.ValidateAccessAsync();
    ASSERT_TRUE(StepUntil([&] { return answer.IsDone(); }));
    EXPECT_FALSE(ValueOf(answer));
    auto calls = pinger->Calls();
    ASSERT_EQ(calls.size(), 1u) << "the one attempt outlasts the 0.5 s budget";
    EXPECT_EQ(calls[0].timeoutMs, 500);
    // The attempt gives up at the first poll past 500 ms (550 ms), then one 100 ms pause.
    EXPECT_NEAR(Elapsed(), 0.65, 0.01);
    EXPECT_EQ(pinger->OpenCount(), 0);
}

} // namespace
