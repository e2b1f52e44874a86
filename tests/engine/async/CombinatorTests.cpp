/*
 * Combines tasks with WhenAll and WhenAny, moves work to worker threads and awaits completion
 * sources through Awaitable. Tasks start running at the call and suspend at their first unfinished
 * await. Completing a source or finishing worker work only makes the waiting task ready; it
 * resumes in a later Tick, so the tests call Frame() before they check the outcome. Worker results
 * take one step more and pass through the main thread queue, which Frame() drains ahead of the
 * Tick.
 */
#include "AsyncFixture.h"

#include "engine/async/Awaitable.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/RunOnWorker.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {
namespace {

class CombinatorTest : public AsyncFixture {
protected:
    /// Succeeds with `value` after `frames` frames, or fails with `failure` when one is given.
    static Task<int> After(int frames, int value, std::string failure = {}) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame();
        if (!failure.empty()) throw std::runtime_error(failure);
        co_return value;
    }
};

TEST_F(CombinatorTest, WhenAllWaitsForEveryTaskThenReportsTheFirstFailure) {
    Task<int> a = After(1, 1);
    Task<int> b = After(2, 2, "b broke");
    Task<int> c = After(4, 3, "c broke too");
    Task<void> all = WhenAll(a, b, c);
    // Task b fails in the third Frame(), while c runs until the fifth. The error kept is the one
    // that happened first, so c's later failure is not reported.
    Frames(4);
    EXPECT_FALSE(all.IsDone()) << "the failure of b does not end it while c runs";
    Frame();
    ASSERT_EQ(all.Status(), TaskStatus::Failed);
    try {
        std::rethrow_exception(all.Error());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "b broke");
    }
}

TEST_F(CombinatorTest, WhenAllGivesValuesInArgumentOrder) {
    std::vector<Task<int>> tasks;
    tasks.push_back(After(3, 30));
    tasks.push_back(After(1, 10));
    tasks.push_back(After(0, 0));
    std::vector<int> values;
    // The lambda is stored in a local because its coroutine reaches the captures through the
    // lambda object, which must outlive the suspended task.
    auto body = [&]() -> Task<void> { values = co_await WhenAll(std::move(tasks)); };
    Task<void> task = body();
    // The tasks end in reverse order, in Frame() 4, 2 and at the call, yet the values come out as
    // 30, 10, 0.
    Frames(4);
    EXPECT_EQ(values, (std::vector<int>{30, 10, 0}));
}

TEST_F(CombinatorTest, WhenAllFinishesInTheTickOfTheLastTask) {
    CompletionSource<void> a, b;
    bool done = false;
    auto body = [&]() -> Task<void> {
        co_await WhenAll(a.GetTask(), b.GetTask());
        done = true;
    };
    Task<void> task = body();
    b.TrySetResult();
    Frame();
    EXPECT_FALSE(done);
    a.TrySetResult();
    // Only the first half of a frame is run, which shows that the awaiting body resumes in the
    // Tick and does not need the end of frame or another frame.
    BeginFrame();
    scheduler.Tick(times);
    EXPECT_TRUE(done);
}

TEST_F(CombinatorTest, WhenAllOfACanceledTaskIsCanceled) {
    CompletionSource<void> ok, canceled;
    std::vector<Task<void>> tasks;
    tasks.push_back(ok.GetTask());
    tasks.push_back(canceled.GetTask());
    Task<void> all = WhenAll(std::move(tasks));
    // The cancel comes before the other task's success, and the combined task still reports
    // Canceled, not Succeeded or Failed.
    canceled.TrySetCanceled();
    ok.TrySetResult();
    Frame();
    EXPECT_EQ(all.Status(), TaskStatus::Canceled);
}

TEST_F(CombinatorTest, WhenAnyGivesTheFirstToFinishAndLeavesTheOthersRunning) {
    CompletionSource<void> slow, fast, later;
    Task<void> slowTask = slow.GetTask();
    // 99 can't be an index into three tasks, so it shows up if the await never gives a result.
    size_t index = 99;
    auto body = [&]() -> Task<void> { index = co_await WhenAny(slowTask, fast.GetTask(), later.GetTask()); };
    Task<void> task = body();
    fast.TrySetResult();
    // Two tasks are finished before the Tick, and the result is the index of the one that finished
    // first.
    later.TrySetResult();
    Frame();
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(slowTask.IsDone());
}

TEST_F(CombinatorTest, WhenAnyFailsAsItsFirstTaskDid) {
    CompletionSource<void> failing, other;
    Task<size_t> any = WhenAny(failing.GetTask(), other.GetTask());
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("first failed")));
    Frame();
    EXPECT_EQ(any.Status(), TaskStatus::Failed);
    // With nothing to wait for, an empty list fails at once, without a Frame().
    Task<size_t> none = WhenAny(std::vector<Task<void>>{});
    EXPECT_EQ(none.Status(), TaskStatus::Failed);
}

TEST_F(CombinatorTest, RunOnWorkerResumesOnTheMainThreadWithTheResult) {
    std::thread::id workerThread;
    std::thread::id resumedOn;
    int result = 0;
    auto body = [&]() -> Task<void> {
        result = co_await RunOnWorker([&] {
            workerThread = std::this_thread::get_id();
            return 6 * 7;
        });
        resumedOn = std::this_thread::get_id();
    };
    Task<void> task = body();
    // Without this wait, Frame() could drain the queue before the worker has posted its result,
    // and the test would depend on thread timing.
    workers.WaitIdle();
    EXPECT_EQ(result, 0) << "the result waits for the queue drain and the Tick";
    Frame();
    EXPECT_EQ(result, 42);
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(CombinatorTest, RunOnWorkerRethrowsWhatTheWorkThrew) {
    std::string caught;
    auto body = [&]() -> Task<void> {
        try {
            // The exception is thrown on the worker and rethrown at the await on the main thread,
            // where an ordinary catch can handle it.
            co_await RunOnWorker([] { throw std::runtime_error("disk full"); });
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    Task<void> task = body();
    workers.WaitIdle();
    Frame();
    EXPECT_EQ(caught, "disk full");
}

TEST_F(CombinatorTest, RunOnWorkerSynchronousHookStillResumesFromTheLoop) {
    // Synchronous mode runs the work inside the RunOnWorker call, but delivery still goes through
    // the queue and the Tick, so callers see the same order as with real threads.
    workers.SetSynchronous(true);
    bool ran = false;
    Task<int> task = RunOnWorker([&] {
        ran = true;
        return 1;
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(task.IsDone());
    Frame();
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

TEST_F(CombinatorTest, RunOnWorkerCancelledEndsTheAwaitWithoutWaitingForTheWork) {
    workers.SetSynchronous(true);
    CancellationSource source;
    Task<int> task = RunOnWorker([] { return 1; }, source.Token());
    // The work has already run and its result is waiting for delivery. A cancel at this point
    // still wins, and the task ends as Canceled.
    source.Cancel();
    Frame();
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

TEST_F(CombinatorTest, AwaitableEndsWithTheModulesResultOrKillsOnCancel) {
    struct Case {
        const char* name;
        bool cancelFirst;
        bool cancelDuring;
        std::string outcome;
        // How often the kill callback must run, counted over the whole case.
        int kills;
    };
    const Case cases[] = {
        {"completed", false, false, "true", 0},
        {"cancelled while awaited", false, true, "canceled", 1},
        {"cancelled before", true, false, "canceled", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompletionSource<bool> tweenDone;
        CancellationSource source;
        if (c.cancelFirst) source.Cancel();
        int kills = 0;
        std::string outcome;
        auto body = [&]() -> Task<void> {
            try {
                bool completed = co_await Awaitable<bool>(tweenDone, source.Token(), [&] { ++kills; });
                outcome = completed ? "true" : "false";
            } catch (const OperationCanceledException&) {
                outcome = "canceled";
            }
        };
        Task<void> task = body();
        if (c.cancelDuring) source.Cancel();
        // Both calls run in every case. For "completed" the result comes first, so the late cancel
        // kills nothing; in the other two the cancel came first, so the result is ignored and the
        // kill count stays at 1.
        tweenDone.TrySetResult(true);
        source.Cancel();
        Frame();
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(kills, c.kills);
    }
}

TEST_F(CombinatorTest, AwaitableAsTaskJoinsWhenAll) {
    CompletionSource<bool> first, second;
    Task<void> all = WhenAll(Awaitable<bool>(first).AsTask(), Awaitable<bool>(second).AsTask());
    // A false result is a value, not a failure, so the combined task still succeeds.
    first.TrySetResult(false);
    second.TrySetResult(true);
    Frame();
    EXPECT_EQ(all.Status(), TaskStatus::Succeeded);
}

} // namespace
} // namespace eng::test
