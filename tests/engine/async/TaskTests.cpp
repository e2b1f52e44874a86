/*
 * Pins down when coroutines resume and how they end. A task runs at once up to its first
 * unfinished await; after that only the scheduler continues it, either in Tick or in the
 * end-of-frame pass. Completing a source marks its waiters ready but never runs them inside the
 * completing call. Several tests split a frame into BeginFrame, Tick and RunEndOfFrame to look
 * between the passes, where others use Frame for the whole. The last two tests use no fixture,
 * because they need control over which scheduler is current.
 */
#include "AsyncFixture.h"

#include "engine/async/CompletionSource.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/base/Log.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace eng::test {
namespace {

using Steps = std::vector<std::string>;

class TaskTest : public AsyncFixture {};

TEST_F(TaskTest, RunsEagerlyUpToTheFirstWaitingAwait) {
    Steps steps;
    // The lambda is kept in a named variable because its captures live in the closure, not in the
    // coroutine frame. A temporary closure would be gone when the body resumes and touches steps.
    auto body = [&]() -> Task<void> {
        steps.push_back("start");
        co_await NextFrame();
        steps.push_back("resumed");
    };
    Task<void> task = body();
    EXPECT_EQ(steps, Steps{"start"});
    EXPECT_EQ(task.Status(), TaskStatus::Running);
    Frame(); // the current frame
    EXPECT_EQ(steps, Steps{"start"});
    Frame();
    EXPECT_EQ(steps, (Steps{"start", "resumed"}));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(scheduler.LiveTaskCount(), 0);
}

TEST_F(TaskTest, TaskWithoutWaitingFinishesInsideTheCall) {
    auto body = []() -> Task<int> { co_return 5; };
    Task<int> task = body();
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    int got = 0;
    auto reader = [&]() -> Task<void> { got = co_await task; };
    Task<void> r = reader();
    EXPECT_EQ(got, 5) << "awaiting a finished task goes on without suspending";
}

TEST_F(TaskTest, SetOutsideAnyPassResumesAtTheNextTick) {
    CompletionSource<int> source;
    Steps steps;
    auto waiter = [&]() -> Task<void> {
        int v = co_await source.GetTask();
        steps.push_back("got " + std::to_string(v));
    };
    Task<void> task = waiter();
    // The call reports success and makes the waiter ready, yet the waiter stays suspended through
    // the end-of-frame pass and gets its 7 only in the Tick below.
    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_TRUE(steps.empty()) << "never resumed inside the completing call";
    scheduler.RunEndOfFrame();
    EXPECT_TRUE(steps.empty()) << "ready outside a pass waits for a Tick, not the end of frame";
    BeginFrame();
    scheduler.Tick(times);
    EXPECT_EQ(steps, Steps{"got 7"});
}

TEST_F(TaskTest, SetDuringTickResumesLaterInTheSameTick) {
    CompletionSource<void> source;
    Steps steps;
    auto waiter = [&]() -> Task<void> {
        co_await source.GetTask();
        steps.push_back("waiter resumed");
    };
    auto setter = [&]() -> Task<void> {
        co_await NextFrame();
        EXPECT_TRUE(source.TrySetResult());
        steps.push_back("setter after set");
        co_await NextFrame();
        steps.push_back("setter next frame");
    };
    Task<void> w = waiter();
    Task<void> s = setter();
    // This is the frame in which the setter's wait began, so nothing resumes yet. The Tick after
    // it resumes the setter, which completes the source and runs on to its second NextFrame; only
    // then does the same Tick resume the waiter.
    Frame();
    BeginFrame();
    scheduler.Tick(times);
    EXPECT_EQ(steps, (Steps{"setter after set", "waiter resumed"}));
}

TEST_F(TaskTest, ReadyAfterTheTickWaitsForTheNextFrame) {
    CompletionSource<void> source;
    bool resumed = false;
    auto waiter = [&]() -> Task<void> {
        co_await source.GetTask();
        resumed = true;
    };
    Task<void> w = waiter();
    BeginFrame();
    scheduler.Tick(times);
    // The Tick of this frame is over, so the waiter has missed its pass. It resumes in the Tick of
    // the next frame, not in the end-of-frame pass that follows here.
    source.TrySetResult(); // late update
    scheduler.RunEndOfFrame();
    EXPECT_FALSE(resumed);
    Frame();
    EXPECT_TRUE(resumed);
}

TEST_F(TaskTest, ResumesInReadinessOrderThenCreationOrder) {
    CompletionSource<void> a, b, c;
    Steps steps;
    // The name is taken by value so that the coroutine frame owns it; a reference to the temporary
    // string made at the call would dangle after the first suspension.
    auto waitOn = [&](CompletionSource<void>& source, std::string name) -> Task<void> {
        co_await source.GetTask();
        steps.push_back(name);
        co_await NextFrame();
        steps.push_back(name + " frame");
    };
    Task<void> ta = waitOn(a, "a");
    Task<void> tb = waitOn(b, "b");
    Task<void> tc = waitOn(c, "c");
    // Completed in an order unlike the creation order a, b, c, so the two sorting rules give
    // different results and can be told apart.
    c.TrySetResult();
    a.TrySetResult();
    b.TrySetResult();
    Frame();
    EXPECT_EQ(steps, (Steps{"c", "a", "b"}));
    Frame();
    // Their NextFrame awaits began in c, a, b order but became ready together: creation order wins.
    EXPECT_EQ(steps, (Steps{"c", "a", "b", "a frame", "b frame", "c frame"}));
}

TEST_F(TaskTest, EndOfFrameResumesAfterTheTickOfTheSameFrame) {
    Steps steps;
    auto body = [&]() -> Task<void> {
        co_await EndOfFrame();
        steps.push_back("end 1");
        co_await EndOfFrame();
        steps.push_back("end 2");
    };
    Task<void> task = body();
    BeginFrame();
    scheduler.Tick(times);
    EXPECT_TRUE(steps.empty());
    scheduler.RunEndOfFrame();
    EXPECT_EQ(steps, Steps{"end 1"}) << "an end-of-frame wait begun during the pass waits for the next frame";
    Frame();
    EXPECT_EQ(steps, (Steps{"end 1", "end 2"}));
}

TEST_F(TaskTest, AwaitingATaskPassesValueFailureAndCancellation) {
    CompletionSource<int> inner;
    // Doubles the value on the way up, so 21 arriving as 42 shows that it passed through the
    // child. Failure and cancellation leave through the same co_await as exceptions.
    auto child = [&]() -> Task<int> { co_return co_await inner.GetTask() * 2; };
    std::string seen;
    auto parent = [&]() -> Task<void> {
        try {
            seen = std::to_string(co_await child());
        } catch (const OperationCanceledException&) {
            seen = "canceled";
        } catch (const std::exception& e) {
            seen = e.what();
        }
    };
    struct Case {
        std::function<void(CompletionSource<int>&)> finish;
        std::string expected;
    };
    std::vector<Case> cases = {
        {[](CompletionSource<int>& s) { s.TrySetResult(21); }, "42"},
        {[](CompletionSource<int>& s) {
             s.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
         },
         "x"},
        {[](CompletionSource<int>& s) { s.TrySetCanceled(); }, "canceled"},
    };
    for (const Case& c : cases) {
        // A source can be completed only once, so each case needs a new one. It must be in place
        // before parent() is called, because the child asks inner for its task during that call.
        inner = CompletionSource<int>();
        seen.clear();
        Task<void> task = parent();
        c.finish(inner);
        Frame();
        EXPECT_EQ(seen, c.expected);
        // The parent catches whatever the child throws, so its own status is Succeeded even when
        // the child failed or was canceled.
        EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    }
}

TEST_F(TaskTest, UncaughtCancellationCancelsTheTaskAndOtherFailuresFailIt) {
    CompletionSource<void> source;
    auto passOn = [&]() -> Task<void> { co_await source.GetTask(); };
    Task<void> task = passOn();
    source.TrySetCanceled();
    Frame();
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);

    auto thrower = []() -> Task<void> {
        // The unreachable co_return makes this lambda a coroutine, so the exception is stored in
        // the task instead of being thrown at the caller. The body runs eagerly, so the status is
        // Failed without stepping a frame.
        throw std::runtime_error("bad");
        co_return;
    };
    Task<void> failed = thrower();
    EXPECT_EQ(failed.Status(), TaskStatus::Failed);
    EXPECT_NE(failed.Error(), nullptr);
}

TEST_F(TaskTest, CompletionSourceIsSetOnlyOnce) {
    struct Case {
        const char* name;
        std::function<bool(CompletionSource<int>&)> first;
        TaskStatus status;
    };
    std::vector<Case> cases = {
        {"result", [](CompletionSource<int>& s) { return s.TrySetResult(1); }, TaskStatus::Succeeded},
        {"exception",
         [](CompletionSource<int>& s) {
             return s.TrySetException(std::make_exception_ptr(std::runtime_error("e")));
         },
         TaskStatus::Failed},
        {"canceled", [](CompletionSource<int>& s) { return s.TrySetCanceled(); }, TaskStatus::Canceled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompletionSource<int> source;
        // Taken before the source is completed, to show that the task keeps the first outcome
        // while the three later attempts return false.
        Task<int> task = source.GetTask();
        EXPECT_TRUE(c.first(source));
        EXPECT_FALSE(source.TrySetResult(2));
        EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
        EXPECT_FALSE(source.TrySetCanceled());
        EXPECT_EQ(task.Status(), c.status);
    }
}

TEST_F(TaskTest, ForgetLogsFailuresWithTheNameButNotCancellations) {
    LogCapture capture;
    CompletionSource<void> failLater;
    auto failing = [&]() -> Task<void> {
        co_await failLater.GetTask();
        throw std::runtime_error("shop data missing");
    };
    failing().Forget("LoadShop");
    // The task is still suspended here, so there is nothing to report. The error comes from the
    // frame that resumes the body, after Forget has returned.
    EXPECT_TRUE(capture.Errors().empty());
    failLater.TrySetResult();
    Frame();
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].text.find("LoadShop"), std::string::npos);
    EXPECT_NE(capture.Errors()[0].text.find("shop data missing"), std::string::npos);

    capture.Clear();
    CancellationSource cancel;
    auto canceled = [&]() -> Task<void> { co_await NextFrame(cancel.Token()); };
    canceled().Forget("Canceled");
    cancel.Cancel();
    Frame();
    EXPECT_TRUE(capture.Errors().empty());

    auto alreadyFailed = []() -> Task<void> {
        throw std::runtime_error("at once");
        co_return;
    };
    // This task failed before Forget was called, so Forget must also report a failure that has
    // already happened, with no frame stepped.
    alreadyFailed().Forget("Early");
    EXPECT_TRUE(capture.Contains("Early"));
}

TEST_F(TaskTest, StopOnDestroysTheFrameAtTheNextResumePoint) {
    struct Sentinel {
        bool* destroyed;
        ~Sentinel() { *destroyed = true; }
    };
    bool destroyed = false;
    int iterations = 0;
    CancellationSource owner;
    auto routine = [&]() -> Task<void> {
        // Its destructor runs when the coroutine frame is destroyed, which makes that moment
        // visible to the test.
        Sentinel s{&destroyed};
        while (true) {
            try {
                co_await NextFrame();
            } catch (...) {
                // A routine swallowing everything still stops.
            }
            ++iterations;
        }
    };
    Task<void> task = routine();
    task.StopOn(owner.Token());
    Frames(3);
    // Two rounds, not three, because the first frame is the one the wait began in.
    EXPECT_EQ(iterations, 2);
    owner.Cancel();
    EXPECT_FALSE(destroyed) << "stopping happens at a resume point, not inside Cancel";
    Frames(3);
    // If the stop arrived as an exception, the catch-all would swallow it and the count would
    // reach 3. The unchanged 2 shows that the body was never resumed and its frame was simply
    // destroyed.
    EXPECT_EQ(iterations, 2);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    EXPECT_EQ(scheduler.LiveTaskCount(), 0);
}

TEST_F(TaskTest, StopOnWakesTasksAwaitingTheStoppedOne) {
    CancellationSource owner;
    // The condition never holds, so this routine can end only through StopOn.
    auto routine = []() -> Task<void> { co_await WaitUntil([] { return false; }); };
    Task<void> task = routine();
    task.StopOn(owner.Token());
    bool sawCancel = false;
    auto awaiting = [&]() -> Task<void> {
        try {
            co_await task;
        } catch (const OperationCanceledException&) {
            sawCancel = true;
        }
    };
    Task<void> other = awaiting();
    owner.Cancel();
    // One frame is enough both to stop the routine and to resume the task awaiting it with the
    // cancellation.
    Frame();
    EXPECT_TRUE(sawCancel);
}

TEST(TaskSchedulerShutdown, DestroysSuspendedFramesAndTheirLocals) {
    struct Sentinel {
        int* destroyed;
        ~Sentinel() { ++*destroyed; }
    };
    int destroyed = 0;
    // The source and the counter are declared outside the block because the suspended frames refer
    // to them until the scheduler's destructor has destroyed those frames.
    CompletionSource<void> never;
    {
        TaskScheduler scheduler;
        TaskScheduler::SetCurrent(&scheduler);
        auto body = [&]() -> Task<void> {
            Sentinel s{&destroyed};
            co_await never.GetTask();
        };
        auto outer = [&]() -> Task<void> {
            Sentinel s{&destroyed};
            co_await body();
        };
        outer().Forget("outer");
        EXPECT_EQ(scheduler.LiveTaskCount(), 2);
    }
    // The outer frame holds the inner task, so destruction could reach the inner frame by two
    // routes. A count of exactly 2 shows that each local was destroyed once.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
}

TEST(TaskSchedulerMissing, AwaitFailsTheTaskWhenNoSchedulerIsCurrent) {
    TaskScheduler::SetCurrent(nullptr);
    auto body = []() -> Task<void> { co_await NextFrame(); };
    Task<void> task = body();
    // With no scheduler to resume it, the wait fails during the call itself instead of leaving the
    // task suspended forever.
    EXPECT_EQ(task.Status(), TaskStatus::Failed);
}

} // namespace
} // namespace eng::test
