/*
 * Exercises cancellation sources, tokens and callback registrations without a task scheduler.
 * Cancel() runs the registered callbacks before it returns, and a registration object keeps its
 * callback in place for as long as it lives. Linked sources pass a cancel from parent to child,
 * while timed cancels wait for PollTimers() to compare their deadlines with the monotonic clock.
 * The timer tests replace that clock with a number they advance by hand.
 */
#include "engine/base/Cancellation.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {
namespace {

using Calls = std::vector<std::string>;

TEST(Cancellation, CallbacksRunInsideCancelInRegistrationOrderOnce) {
    CancellationSource source;
    Calls calls;
    // The registrations are held in named locals because destroying one removes its callback
    // before Cancel() could run it.
    auto a = source.Token().Register([&] { calls.push_back("a"); });
    auto b = source.Token().Register([&] { calls.push_back("b"); });
    auto c = source.Token().Register([&] { calls.push_back("c"); });
    EXPECT_FALSE(source.Token().IsCancellationRequested());
    source.Cancel();
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    source.Cancel();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(source.Token().IsCancellationRequested());
}

TEST(Cancellation, RegisteringOnACancelledTokenRunsAtOnce) {
    CancellationSource source;
    source.Cancel();
    int calls = 0;
    // The callback runs inside Register, so whatever it uses must be ready before the call.
    auto r = source.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(Cancellation, DefaultTokenIsNeverCancelled) {
    CancellationToken token;
    EXPECT_FALSE(token.CanBeCanceled());
    bool ran = false;
    // Registering on a token without a source is allowed; the callback is simply not run.
    auto r = token.Register([&] { ran = true; });
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(ran);
}

TEST(Cancellation, DisposedOrDestroyedRegistrationsDoNotRun) {
    CancellationSource source;
    Calls calls;
    auto kept = source.Token().Register([&] { calls.push_back("kept"); });
    auto disposed = source.Token().Register([&] { calls.push_back("disposed"); });
    {
        auto scoped = source.Token().Register([&] { calls.push_back("scoped"); });
    }
    disposed.Dispose();
    // Moving hands the registration over without ending it, so "kept" still runs although the
    // original variable no longer holds it.
    CancellationRegistration moved = std::move(kept);
    source.Cancel();
    EXPECT_EQ(calls, Calls{"kept"});
}

TEST(Cancellation, CallbackCanRemoveOnesThatHaveNotRunYet) {
    CancellationSource source;
    Calls calls;
    // Declared before the first callback, which captures it by reference, and filled in later. The
    // first callback is registered earlier and so runs earlier, in time to remove the second.
    CancellationRegistration second;
    auto first = source.Token().Register([&] {
        calls.push_back("first");
        second.Dispose();
    });
    second = source.Token().Register([&] { calls.push_back("second"); });
    source.Cancel();
    EXPECT_EQ(calls, Calls{"first"});
}

// An exception from one callback does not leave Cancel() or stop the callbacks behind it; its text
// goes to the log.
TEST(Cancellation, ThrowingCallbackIsLoggedAndTheRestRun) {
    LogCapture capture;
    CancellationSource source;
    bool after = false;
    auto a = source.Token().Register([] { throw std::runtime_error("handler broke"); });
    auto b = source.Token().Register([&] { after = true; });
    source.Cancel();
    EXPECT_TRUE(after);
    EXPECT_TRUE(capture.Contains("handler broke"));
}

// A token keeps the last state of its source after the source is gone. Destroying a source does
// not count as cancelling it.
TEST(Cancellation, TokensOutliveTheirSource) {
    CancellationToken cancelled, untouched;
    {
        CancellationSource a, b;
        a.Cancel();
        cancelled = a.Token();
        untouched = b.Token();
    }
    EXPECT_TRUE(cancelled.IsCancellationRequested());
    EXPECT_FALSE(untouched.IsCancellationRequested());
}

TEST(LinkedCancellation, FollowsAnyParentButNotTheOtherWay) {
    struct Case {
        const char* name;
        // 0 or 1 picks the parent to cancel.
        int cancelParent; // -1: cancel the linked source itself
        bool parentsCancelled;
    };
    const Case cases[] = {{"first parent", 0, false}, {"second parent", 1, false}, {"itself", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationSource p0, p1;
        // The default token in the list can't be cancelled and does not disturb the link to the
        // other two.
        CancellationSource linked =
            CancellationSource::CreateLinked({p0.Token(), p1.Token(), CancellationToken()});
        Calls calls;
        auto r = linked.Token().Register([&] { calls.push_back("linked"); });
        if (c.cancelParent == 0) p0.Cancel();
        if (c.cancelParent == 1) p1.Cancel();
        if (c.cancelParent == -1) linked.Cancel();
        EXPECT_TRUE(linked.IsCancellationRequested());
        EXPECT_EQ(calls, Calls{"linked"});
        // With -1 the right side is false, so neither parent may have been cancelled by its child.
        EXPECT_EQ(p0.IsCancellationRequested() || p1.IsCancellationRequested(), c.cancelParent >= 0);
    }
}

TEST(LinkedCancellation, AlreadyCancelledParentCancelsAtCreation) {
    CancellationSource parent;
    parent.Cancel();
    CancellationSource linked = CancellationSource::CreateLinked({parent.Token()});
    EXPECT_TRUE(linked.IsCancellationRequested());
}

// Destroying the linked source cuts the link, so a token that survives it stays uncancelled when
// the parent is cancelled later.
TEST(LinkedCancellation, DestroyedLinkedSourceNoLongerFollowsItsParent) {
    CancellationSource parent;
    CancellationToken child;
    {
        CancellationSource linked = CancellationSource::CreateLinked({parent.Token()});
        child = linked.Token();
    }
    parent.Cancel();
    EXPECT_FALSE(child.IsCancellationRequested());
}

// The link takes a place in the parent's callback order at creation. The child's callbacks run
// when that place is reached, between those registered on the parent before and after it.
TEST(LinkedCancellation, ParentCallbacksAndChildCallbacksRunInOrderOfLinking) {
    CancellationSource parent;
    Calls calls;
    auto before = parent.Token().Register([&] { calls.push_back("parent before link"); });
    CancellationSource linked = CancellationSource::CreateLinked({parent.Token()});
    auto child = linked.Token().Register([&] { calls.push_back("child"); });
    auto after = parent.Token().Register([&] { calls.push_back("parent after link"); });
    parent.Cancel();
    EXPECT_EQ(calls, (Calls{"parent before link", "child", "parent after link"}));
}

class CancelAfterTest : public ::testing::Test {
protected:
    CancelAfterTest() {
        MonotonicClock::SetSource([this] { return now; });
    }
    // The clock source is set through a static call and its lambda holds this fixture's address,
    // so it must be reset before the fixture goes away.
    ~CancelAfterTest() override { MonotonicClock::SetSource(nullptr); }
    double now = 50;
};

TEST_F(CancelAfterTest, FiresWhenPolledPastTheDeadlineEarliestFirst) {
    CancellationSource late, early;
    Calls calls;
    auto rl = late.Token().Register([&] { calls.push_back("late"); });
    auto re = early.Token().Register([&] { calls.push_back("early"); });
    // With the clock at 50 the deadlines are 52 and 51. The poll at 51.5 reaches only the second,
    // and the poll at 56.5 reaches the first.
    late.CancelAfter(2);
    early.CancelAfter(1);
    now += 1.5;
    CancellationSource::PollTimers();
    EXPECT_EQ(calls, Calls{"early"});
    now += 5;
    EXPECT_EQ(calls.size(), 1u) << "nothing fires between polls";
    CancellationSource::PollTimers();
    EXPECT_EQ(calls, (Calls{"early", "late"}));
}

TEST_F(CancelAfterTest, LaterCallRestartsTheTimerAndZeroCancelsAtOnce) {
    CancellationSource source;
    source.CancelAfter(1);
    now += 0.9;
    // The clock is at 50.9, so the deadline moves from 51 to 51.9. The poll at 51.8 would have
    // fired the old timer but not the new one; the poll at 52 fires it.
    source.CancelAfter(1);
    now += 0.9;
    CancellationSource::PollTimers();
    EXPECT_FALSE(source.IsCancellationRequested());
    now += 0.2;
    CancellationSource::PollTimers();
    EXPECT_TRUE(source.IsCancellationRequested());

    CancellationSource immediate;
    // A zero delay cancels inside the call, with no poll needed.
    immediate.CancelAfter(0);
    EXPECT_TRUE(immediate.IsCancellationRequested());
}

// The deadline is 51 and the poll comes at 52, but the timer went away with its source, so the
// surviving token stays uncancelled.
TEST_F(CancelAfterTest, DestroyedSourceTimerNeverFires) {
    CancellationToken token;
    {
        CancellationSource source;
        source.CancelAfter(1);
        token = source.Token();
    }
    now += 2;
    CancellationSource::PollTimers();
    EXPECT_FALSE(token.IsCancellationRequested());
}

TEST(CancellationThreads, DisposeWaitsForACallbackRunningOnAnotherThread) {
    CancellationSource source;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    auto r = source.Token().Register([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    std::thread canceller([&] { source.Cancel(); });
    // Waiting for the flag ensures that Dispose() is called after the callback has begun; the
    // sleep keeps it running for a while.
    while (!started)
        std::this_thread::yield();
    r.Dispose();
    // Checked before join(), since after the join the callback would have finished whether or not
    // Dispose() had waited.
    EXPECT_TRUE(finished);
    canceller.join();
}

} // namespace
} // namespace eng::test
