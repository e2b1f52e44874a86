/*
 * Awaits tweens as coroutine tasks and checks how each ending arrives: true for a completed tween,
 * false for a killed one, a cancellation exception when the token was cancelled. The fixture
 * drives a task scheduler from the engine's frame phases. Tasks run before tweens within a frame,
 * so a tween that ends during a step resumes its awaiter in the next one, and tests step once more
 * before looking at the result. Cancelling also acts the other way and kills the tween.
 */
#include "TweenFixture.h"

#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WhenAll.h"
#include "engine/base/Cancellation.h"

namespace eng::test {
namespace {

/// The tween fixture with a task scheduler resumed in the frame's tasks and end-of-frame phases.
class TweenTask : public TweenFixture {
protected:
    TweenTask() {
        TaskScheduler::SetCurrent(&scheduler);
        _tick = engine.AddPhaseHandler(FramePhase::Tasks, [this] {
            // Copies the engine's clock for this frame, so tasks and tweens advance by the same
            // deltas.
            FrameTimes times;
            times.scaledDelta = Time::DeltaTime();
            times.unscaledDelta = Time::UnscaledDeltaTime();
            times.frameCount = Time::FrameCount();
            scheduler.Tick(times);
        });
        _endOfFrame = engine.AddPhaseHandler(FramePhase::EndOfFrame, [this] { scheduler.RunEndOfFrame(); });
    }
    ~TweenTask() override {
        // Both handlers capture `this` and use the scheduler, so they are removed before that
        // member is destroyed. The engine belongs to the base class and is still alive at this
        // point.
        engine.RemovePhaseHandler(_tick);
        engine.RemovePhaseHandler(_endOfFrame);
        TaskScheduler::SetCurrent(nullptr);
    }

    TaskScheduler scheduler;

private:
    int _tick = 0;
    int _endOfFrame = 0;
};

TEST_F(TweenTask, AwaitTellsCompletedFromKilled) {
    float x = 0, y = 0;
    TweenHandle completing = FloatTo(x, 1, 0.5f);
    TweenHandle killed = FloatTo(y, 1, 1);
    // The parameters are copied into the coroutine and stay valid while it is suspended. The
    // captured `this` lives in the lambda object, which therefore has to outlive the coroutine.
    auto await = [this](TweenHandle h, std::string name) -> Task<void> {
        bool completed = co_await h.ToTask();
        events.push_back(name + (completed ? " completed" : " killed"));
    };
    Task<void> a = await(completing, "a");
    Task<void> b = await(killed, "b");
    Step(0.5); // completes in the tween phase, after this frame's tasks phase
    EXPECT_TRUE(events.empty());
    // Killed between frames at y = 0.5; the next tasks phase delivers both endings.
    killed.Kill();
    Step(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"a completed", "b killed"}));
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTask, AwaitOnADeadHandleEndsAtOnceAsKilled) {
    // Begins as true, so the false checked below must come from the await.
    bool result = true;
    auto await = [&]() -> Task<void> { result = co_await TweenHandle().ToTask(); };
    Task<void> t = await();
    // Holds without a single step: there is nothing to wait for, so the coroutine runs to its end
    // in the call.
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(result);
}

TEST_F(TweenTask, CancellingTheAwaitKillsTheTweenWithoutCompleting) {
    float x = 0;
    int completes = 0, kills = 0;
    TweenHandle h = FloatTo(x, 10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    CancellationSource cts;
    auto await = [&]() -> Task<void> {
        try {
            co_await h.ToTask(cts.Token());
            events.push_back("resumed");
        } catch (const OperationCanceledException&) {
            events.push_back("canceled");
        }
    };
    Task<void> t = await();
    Step(0.25);
    // The tween is killed during this call, before any further step, so x keeps the 2.5 it had.
    cts.Cancel();
    EXPECT_FALSE(h.IsActive()) << "killed inside Cancel";
    EXPECT_EQ(kills, 1);
    Step(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"canceled"});
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTask, AnAlreadyCancelledTokenKillsTheTweenAtOnce) {
    float x = 0;
    CancellationSource cts;
    cts.Cancel();
    TweenHandle h = FloatTo(x, 10, 1);
    // The tween is killed in the call itself, before its first step, so x is never written.
    Task<bool> t = h.ToTask(cts.Token());
    EXPECT_FALSE(h.IsActive());
    Step(0.25);
    EXPECT_EQ(t.Status(), TaskStatus::Canceled);
    EXPECT_EQ(x, 0);
}

TEST_F(TweenTask, WhenAllCountsAKilledTweenAsFinished) {
    float x = 0, y = 0;
    TweenHandle a = FloatTo(x, 1, 0.5f);
    // Five seconds is longer than the test runs, so this tween can only end through the kill.
    TweenHandle b = FloatTo(y, 1, 5);
    std::vector<bool> results;
    auto await = [&]() -> Task<void> {
        std::vector<Task<bool>> tasks;
        tasks.push_back(a.ToTask());
        tasks.push_back(b.ToTask());
        results = co_await WhenAll(std::move(tasks));
    };
    Task<void> t = await();
    Step(0.5);
    b.Kill();
    Steps(2, 0.25);
    EXPECT_TRUE(t.IsDone());
    // Results follow the order in which the tasks were pushed. The killed tween yields false, not
    // an exception, so it does not make the combined wait fail.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace eng::test
