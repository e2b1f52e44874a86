/*
 * Checks how the end of a tween becomes the status of an awaitable task. Each test starts a tween,
 * turns its handle into a task and steps the engine by hand. Within a frame, tasks run before
 * tweens, so a waiting task notices a tween's end only in the following frame. What ends the wait
 * is the tween's death, not its completion; cancelling the token kills the tween and ends the task
 * as cancelled.
 */
#include <gtest/gtest.h>
#include <memory>

#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "frame/utilities/Extensions.h"

using eng::Task;
using eng::TaskStatus;
using eng::TweenHandle;

namespace {

/// An engine with tweens stepped in the tween phase and tasks resumed in the tasks phase.
class TweenAwaitTest : public ::testing::Test {
protected:
    TweenAwaitTest() {
        eng::SceneManager::Register("Await", [](eng::Scene&) {});
        auto op = eng::SceneManager::LoadSceneAsync("Await");
        // Loading advances only as frames are stepped. Tweens and tasks are installed afterwards,
        // so these frames do not touch them.
        while (!op->IsDone())
            engine.Step(1.0 / 60);
        tweens = eng::TweenManager::Install(engine);
        eng::TaskScheduler::SetCurrent(&scheduler);
        // The scheduler does not run by itself: this handler ticks it once a frame with the
        // engine's own times. It captures this, so the destructor has to remove it.
        _tick = engine.AddPhaseHandler(eng::FramePhase::Tasks, [this] {
            eng::FrameTimes times;
            times.scaledDelta = eng::Time::DeltaTime();
            times.unscaledDelta = eng::Time::UnscaledDeltaTime();
            times.frameCount = eng::Time::FrameCount();
            scheduler.Tick(times);
        });
    }
    // The handler goes first because it uses the scheduler, which then stops being the current one
    // before it is destroyed. The tweens are dropped while the engine and the members their
    // callbacks capture still exist.
    ~TweenAwaitTest() override {
        engine.RemovePhaseHandler(_tick);
        eng::TaskScheduler::SetCurrent(nullptr);
        tweens.reset();
    }

    // Linear easing makes positions easy to predict: moving to 10 in 1 s stands at 2.5 after 0.25
    // s. The counter shows whether a tween completed or was merely killed.
    TweenHandle MoveX(float end, float duration) {
        return eng::Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(eng::Ease::Linear)
            .OnComplete([this] { ++completes; });
    }

    // Declared first so that it is destroyed last, after the members that work with it.
    eng::Engine engine;
    std::unique_ptr<eng::TweenManager> tweens;
    eng::TaskScheduler scheduler;
    float x = 0;
    int completes = 0;

private:
    int _tick = 0;
};

TEST_F(TweenAwaitTest, ADeadOrFinishedTweenCompletesAtOnce) {
    Task<void> dead = Extensions::ToAwaitable(TweenHandle());
    EXPECT_EQ(dead.Status(), TaskStatus::Succeeded);

    TweenHandle finished = MoveX(1, 0.1f);
    // One step longer than the whole tween completes it, and by default completion also kills it.
    engine.Step(0.2);
    ASSERT_FALSE(finished.IsActive());
    EXPECT_EQ(Extensions::ToAwaitable(finished).Status(), TaskStatus::Succeeded);

    // Step 1 comes first: a cancelled token does not turn a finished tween into a cancellation.
    eng::CancellationSource cts;
    cts.Cancel();
    EXPECT_EQ(Extensions::ToAwaitable(finished, cts.Token()).Status(), TaskStatus::Succeeded);
}

TEST_F(TweenAwaitTest, EndsInTheFrameAfterTheTweenDies) {
    TweenHandle tween = MoveX(10, 0.5f);
    Task<void> wait = Extensions::ToAwaitable(tween);
    engine.Step(0.25);
    EXPECT_FALSE(wait.IsDone());
    engine.Step(0.25); // completes in the tween phase, after this frame's tasks
    EXPECT_FALSE(wait.IsDone());
    engine.Step(0.25);
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenAwaitTest, ATweenKeptAfterCompletionIsAwaitedUntilItIsKilled) {
    // Without auto-kill the tween completes in the first step but stays alive, so the task is
    // still waiting after the second. Only the kill lets the third step finish it.
    TweenHandle tween = MoveX(10, 0.25f).SetAutoKill(false);
    Task<void> wait = Extensions::ToAwaitable(tween);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(wait.IsDone());
    tween.Kill();
    engine.Step(0.25);
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

TEST_F(TweenAwaitTest, CancellingKillsTheTweenWhereItStands) {
    TweenHandle tween = MoveX(10, 1);
    eng::CancellationSource cts;
    Task<void> wait = Extensions::ToAwaitable(tween, cts.Token());
    engine.Step(0.25);
    // The kill happens inside Cancel, before any further step, while the task's status is checked
    // after the next one. The tween stays at 2.5 instead of jumping to its end, and its completion
    // callback is not called.
    cts.Cancel();
    EXPECT_FALSE(tween.IsActive());
    engine.Step(0.25);
    EXPECT_EQ(wait.Status(), TaskStatus::Canceled);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenAwaitTest, AnAlreadyCancelledTokenKillsARunningTweenAtOnce) {
    TweenHandle tween = MoveX(10, 1);
    engine.Step(0.25);
    eng::CancellationSource cts;
    cts.Cancel();
    // The call itself kills the tween, so x keeps the value from the one step before it.
    Task<void> wait = Extensions::ToAwaitable(tween, cts.Token());
    EXPECT_FALSE(tween.IsActive());
    engine.Step(0.25);
    EXPECT_EQ(wait.Status(), TaskStatus::Canceled);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenAwaitTest, CancellationReachesTheAwaitingCaller) {
    TweenHandle tween = MoveX(10, 1);
    eng::CancellationSource cts;
    bool sawCancel = false;
    // The lambda has to stay in a named variable while the coroutine runs, because the coroutine
    // reaches its captures through the lambda object.
    auto caller = [&]() -> Task<void> {
        try {
            co_await Extensions::ToAwaitable(tween, cts.Token());
        } catch (const eng::OperationCanceledException&) {
            sawCancel = true;
        }
    };
    Task<void> task = caller();
    engine.Step(0.25);
    cts.Cancel();
    engine.Step(0.25);
    EXPECT_TRUE(sawCancel);
    // The caller caught the exception and ended normally, so its own task succeeded although the
    // awaited one was cancelled.
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

TEST_F(TweenAwaitTest, SequencesAreAwaitedLikeTweens) {
    // The move and the interval take 0.5 s together. The sequence ends in the second step after
    // that frame's tasks, so the wait succeeds in the third.
    eng::SequenceHandle sequence = eng::Tweens::Sequence().Append(MoveX(4, 0.25f)).AppendInterval(0.25f);
    Task<void> wait = Extensions::ToAwaitable(sequence);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_FALSE(wait.IsDone());
    engine.Step(0.25);
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(x, 4);
}

} // namespace
