/*
 * Checks when a suspended task resumes for each kind of frame wait, and how tokens, time-outs and
 * exceptions end such a wait. A task runs up to its first await at the call, and the first Frame()
 * after that completes the frame it began in. Scaled delays add up game time, realtime delays
 * follow the fake monotonic clock, and predicates are tested in the Tick. A cancel marks the wait
 * as ended, but the task resumes in a Tick, not inside Cancel().
 */
#include "AsyncFixture.h"

#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"

#include <string>
#include <thread>

namespace eng::test {
namespace {

class FrameWaitTest : public AsyncFixture {
protected:
    /// Runs frames until `task` is done; returns how many Frame() calls it took (0 if it never finished).
    int FramesUntilDone(const Task<void>& task, int cap, double dt = 1.0 / 60, double timeScale = 1) {
        for (int i = 1; i <= cap; ++i) {
            Frame(dt, timeScale);
            if (task.IsDone()) return i;
        }
        return 0;
    }

    /// What ended an await: "done", "canceled", "timeout" or another failure's text.
    static Task<void> Record(detail::WaitAwaiter wait, std::string& outcome) {
        try {
            co_await wait;
            outcome = "done";
        } catch (const OperationCanceledException&) {
            outcome = "canceled";
        } catch (const TimeoutException&) {
            outcome = "timeout";
        } catch (const std::exception& e) {
            outcome = e.what();
        }
    }
};

TEST_F(FrameWaitTest, ScaledDelayCountsFramesAfterTheOneItBeganIn) {
    struct Case {
        double seconds;
        double dt;
        int frames; // Frame() calls, the first being the frame the delay began in
    };
    // The first Frame() adds nothing to the delay. For 0.5 s at 0.25 s a frame, two more frames
    // are needed, which makes 3.
    const Case cases[] = {
        {0.1, 1.0 / 60, 7}, // six frames of 1/60 s despite rounding
        {0.5, 0.25, 3},
        {1.0, 2.5, 2},      // one long frame covers it
        {0.0, 1.0 / 60, 2}, // at least one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto body = [&]() -> Task<void> { co_await Delay(c.seconds); };
        Task<void> task = body();
        EXPECT_EQ(FramesUntilDone(task, 1000, c.dt), c.frames);
    }
}

TEST_F(FrameWaitTest, ScaledDelayStandsStillAtTimeScaleZero) {
    auto body = []() -> Task<void> { co_await Delay(0.5); };
    Task<void> task = body();
    Frames(100, 0.1, 0.0);
    EXPECT_FALSE(task.IsDone());
    // The starting frame was already used up among the 100 stalled ones, so five frames of 0.1 s
    // cover the 0.5 s, not six.
    EXPECT_EQ(FramesUntilDone(task, 100, 0.1, 1.0), 5);
}

TEST_F(FrameWaitTest, HalfTimeScaleDoublesTheFrames) {
    auto body = []() -> Task<void> { co_await Delay(0.5); };
    Task<void> task = body();
    // Each frame adds 0.1 * 0.5 = 0.05 s of game time, so 0.5 s takes ten frames after the
    // starting one.
    EXPECT_EQ(FramesUntilDone(task, 100, 0.1, 0.5), 11);
}

TEST_F(FrameWaitTest, RealtimeDelayFollowsTheMonotonicClockEvenAtTimeScaleZero) {
    auto body = []() -> Task<void> { co_await DelayRealtime(1.0); };
    Task<void> task = body();
    // Real time reaches 0.75 s here and exactly 1.0 s with the next frame. Unlike a scaled delay,
    // the starting frame's time counts, because the deadline is read from the clock.
    Frames(3, 0.25, 0.0);
    EXPECT_FALSE(task.IsDone());
    Frame(0.25, 0.0);
    EXPECT_TRUE(task.IsDone());
}

TEST_F(FrameWaitTest, RealtimeDelayDoesNotResumeInsideTheFrameItBegan) {
    auto body = []() -> Task<void> { co_await DelayRealtime(0.01); };
    Task<void> task = body();
    now += 5; // the clock moves on within the current frame
    // A zero-length Frame() finishes the current frame without moving the clock. The deadline has
    // long passed, but the task has to wait for the next frame.
    Frame(0);
    EXPECT_FALSE(task.IsDone());
    Frame(0);
    EXPECT_TRUE(task.IsDone());
}

TEST_F(FrameWaitTest, WaitUntilTestsOncePerTick) {
    int calls = 0;
    bool flag = false;
    auto body = [&]() -> Task<void> {
        co_await WaitUntil([&] {
            ++calls;
            return flag;
        });
    };
    Task<void> task = body();
    EXPECT_EQ(calls, 1) << "tested at the await";
    // The first of these three frames is the one the await began in and makes no test; the other
    // two raise the count from 1 to 3.
    Frames(3);
    EXPECT_EQ(calls, 3) << "then once per frame from the next frame";
    flag = true;
    EXPECT_FALSE(task.IsDone());
    Frame();
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(calls, 4);
}

// Neither wait suspends, so the body runs to its end during the call and no Frame() is needed.
TEST_F(FrameWaitTest, WaitUntilAlreadyTrueGoesOnWithoutSuspending) {
    auto body = []() -> Task<void> {
        co_await WaitUntil([] { return true; });
        co_await WaitWhile([] { return false; });
    };
    Task<void> task = body();
    EXPECT_TRUE(task.IsDone());
}

TEST_F(FrameWaitTest, WaitWhileResumesWhenThePredicateTurnsFalse) {
    bool busy = true;
    auto body = [&]() -> Task<void> { co_await WaitWhile([&] { return busy; }); };
    Task<void> task = body();
    Frames(5);
    EXPECT_FALSE(task.IsDone());
    busy = false;
    Frame();
    EXPECT_TRUE(task.IsDone());
}

TEST_F(FrameWaitTest, ThrowingPredicateFailsTheAwait) {
    bool armed = false;
    std::string outcome;
    Task<void> task = Record(WaitUntil([&]() -> bool {
                                 if (armed) throw std::runtime_error("predicate broke");
                                 return false;
                             }),
                             outcome);
    // Armed only after the call, because the predicate is also tested at the await itself. The
    // throw then happens in the Tick of the second frame.
    armed = true;
    Frames(2);
    EXPECT_EQ(outcome, "predicate broke");
}

TEST_F(FrameWaitTest, TimeOutEndsAWaitThatDidNotFinishInTime) {
    struct Case {
        const char* name;
        std::function<detail::WaitAwaiter()> wait;
        std::string outcome;
    };
    // Each frame below adds 0.1 s of real time but 0.05 s of game time. Delay(1.0) has gained only
    // about 0.25 s when its 0.5 s time-out passes, while Delay(0.15) needs about 0.3 s of real
    // time and finishes first. In the last case a zero time-out wins over the end of the frame.
    const Case cases[] = {
        {"predicate never true", [] { return WaitUntil([] { return false; }, {}, 0.5); }, "timeout"},
        {"game-time delay stalled", [] { return Delay(1.0, {}, 0.5); }, "timeout"},
        {"delay shorter than time-out", [] { return Delay(0.15, {}, 0.5); }, "done"},
        {"next frame", [] { return NextFrame({}, 0.5); }, "done"},
        {"end of frame after time-out", [] { return EndOfFrame({}, 0.0); }, "timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string outcome;
        Task<void> task = Record(c.wait(), outcome);
        // Time scale 0.5 keeps game time behind real time.
        for (int i = 0; i < 20 && outcome.empty(); ++i)
            Frame(0.1, 0.5);
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST_F(FrameWaitTest, TokenCancelsEveryKindOfWait) {
    const std::function<detail::WaitAwaiter(CancellationToken)> waits[] = {
        [](CancellationToken t) { return NextFrame(t); },
        [](CancellationToken t) { return EndOfFrame(t); },
        [](CancellationToken t) { return Delay(10, t); },
        [](CancellationToken t) { return DelayRealtime(10, t); },
        [](CancellationToken t) { return WaitUntil([] { return false; }, t); },
    };
    for (const auto& wait : waits) {
        CancellationSource source;
        std::string outcome;
        Task<void> task = Record(wait(source.Token()), outcome);
        source.Cancel();
        EXPECT_TRUE(outcome.empty()) << "cancel never resumes inside Cancel()";
        BeginFrame();
        // One Tick is enough, even for waits that would otherwise skip the frame they began in.
        // RunEndOfFrame comes after the check, so the EndOfFrame wait is shown to end in the Tick
        // as well.
        scheduler.Tick(times);
        EXPECT_EQ(outcome, "canceled");
        scheduler.RunEndOfFrame();
    }
}

TEST_F(FrameWaitTest, AlreadyCancelledTokenThrowsAtTheAwait) {
    CancellationSource source;
    source.Cancel();
    std::string outcome;
    Task<void> task = Record(Delay(1, source.Token()), outcome);
    EXPECT_EQ(outcome, "canceled");
    EXPECT_TRUE(task.IsDone());
}

TEST_F(FrameWaitTest, CancelDuringTickResumesLaterInTheSameTick) {
    CancellationSource source;
    std::string outcome;
    Task<void> waiting = Record(Delay(10, source.Token()), outcome);
    bool cancelReturned = false;
    auto canceller = [&]() -> Task<void> {
        co_await NextFrame();
        source.Cancel();
        cancelReturned = true;
        EXPECT_TRUE(outcome.empty());
    };
    Task<void> c = canceller();
    // Finishes the starting frame, so the canceller resumes in the Tick below. Its Cancel()
    // returns with the other task still suspended, and that task then resumes before the same Tick
    // ends.
    Frame();
    BeginFrame();
    scheduler.Tick(times);
    EXPECT_TRUE(cancelReturned);
    EXPECT_EQ(outcome, "canceled");
}

TEST_F(FrameWaitTest, CancelOnAnotherThreadReachesTheTaskThroughTheQueue) {
    CancellationSource source;
    std::string outcome;
    Task<void> task = Record(NextFrame(source.Token()), outcome);
    std::thread canceller([&] { source.Cancel(); });
    canceller.join();
    // A cancel from another thread does not touch the task there; it leaves one entry in the main
    // thread queue, which Frame() drains before the Tick.
    EXPECT_EQ(queue.PendingCount(), 1u);
    Frame();
    EXPECT_EQ(outcome, "canceled");
}

TEST_F(FrameWaitTest, CancelAfterFiresAtTheTickPastItsDeadline) {
    CancellationSource source;
    source.CancelAfter(0.5);
    std::string outcome;
    Task<void> task = Record(WaitUntil([] { return false; }, source.Token()), outcome);
    // Three frames reach 0.375 s and the fourth reaches 0.5 s. The test makes no PollTimers()
    // call, so the frame's own steps notice the deadline.
    Frames(3, 0.125);
    EXPECT_TRUE(outcome.empty());
    Frame(0.125);
    EXPECT_EQ(outcome, "canceled");
}

TEST_F(FrameWaitTest, CatchingCancellationLetsTheTaskGoOn) {
    CancellationSource source;
    int after = 0;
    auto body = [&]() -> Task<void> {
        try {
            co_await Delay(5, source.Token());
        } catch (const OperationCanceledException&) {
            ++after;
        }
        co_await NextFrame();
        ++after;
    };
    Task<void> task = body();
    source.Cancel();
    // The first frame delivers the cancellation and the body goes on to await NextFrame; the
    // second frame resumes it, which gives the count of 2. Having caught the exception, the task
    // counts as Succeeded.
    Frames(2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

} // namespace
} // namespace eng::test
