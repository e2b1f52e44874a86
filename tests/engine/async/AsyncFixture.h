#pragma once
/// Drives a task scheduler by hand: each Frame() is the tail of one frame loop iteration with a fake clock.
#include "engine/async/FrameTimes.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

namespace eng::test {

/// Code in a test body runs like a frame's update: the next Frame() call finishes that same frame (drain the
/// queue, Tick, end of frame). So a NextFrame awaited in the body resumes in the second Frame() call.
class AsyncFixture : public ::testing::Test {
protected:
    AsyncFixture() : workers(2, queue), scheduler(&workers, &queue) {
        TaskScheduler::SetCurrent(&scheduler);
        MonotonicClock::SetSource([this] { return now; });
    }
    ~AsyncFixture() override { MonotonicClock::SetSource(nullptr); }

    /// Advances the fake clocks by `dt` real seconds (game time by dt * timeScale) and runs the frame's
    /// steps.
    void Frame(double dt = 1.0 / 60, double timeScale = 1) {
        BeginFrame(dt, timeScale);
        scheduler.Tick(times);
        scheduler.RunEndOfFrame();
    }
    void Frames(int count, double dt = 1.0 / 60, double timeScale = 1) {
        for (int i = 0; i < count; ++i)
            Frame(dt, timeScale);
    }
    /// The steps up to the Tick: clocks and the queue drain.
    void BeginFrame(double dt = 1.0 / 60, double timeScale = 1) {
        now += dt;
        times.unscaledDelta = dt;
        times.scaledDelta = dt * timeScale;
        times.unscaledTime += dt;
        times.scaledTime += dt * timeScale;
        ++times.frameCount;
        queue.Drain();
    }

    double now = 100;
    FrameTimes times;
    MainThreadQueue queue;
    WorkerPool workers;
    TaskScheduler scheduler;
};

} // namespace eng::test
