// The tick source: frame, second, ten-second and custom ticks, their pause, the real-time tick and a tick
// source placed after an earlier one was destroyed.
#include <string>
#include <vector>

#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/time/TimeController.h"

using namespace uimtest;
using uimodule::TimeController;

namespace {

// Subscribes one handler to each static TimeController event, keyed by the fixture's own address,
// and turns what arrives into counters and an ordered log. Each test then drives frames through h
// and compares frames, realTicks and log with what the elapsed time should have produced. SetUp
// has to place the tick source before it steps the first frame, and the tests count from the zero
// set after that frame.
class TimeControllerTest : public UiModuleFixture {
protected:
    void SetUp() override {
        UiModuleFixture::SetUp();
        Place();
        TimeController::OnUpdate.Add(this, [this](float d) {
            ++frames;
            lastDelta = d;
        });
        TimeController::OnSecondUpdate.Add(this, [this] { log.push_back("second"); });
        TimeController::OnTenSecondUpdate.Add(this, [this] { log.push_back("ten"); });
        TimeController::OnUpdateAsync.Add(this, [this](float) { ++realTicks; });
        h->Step();
        frames = realTicks = 0;
    }
    void TearDown() override {
        // The events are static and the handlers capture this, so they must be taken off here or a
        // later test's ticks would call into a destroyed fixture.
        TimeController::OnUpdate.Remove(this);
        TimeController::OnSecondUpdate.Remove(this);
        TimeController::OnTenSecondUpdate.Remove(this);
        TimeController::OnUpdateAsync.Remove(this);
        UiModuleFixture::TearDown();
    }
    void Place() { ticks = eng::GameObject::Create("Ticks")->AddComponent<TimeController>(); }
    int Seconds() const { return int(std::count(log.begin(), log.end(), "second")); }

    TimeController* ticks = nullptr;
    std::vector<std::string> log;
    int frames = 0;
    int realTicks = 0;
    float lastDelta = -1;
};

} // namespace

TEST_F(TimeControllerTest, ACustomIntervalIsAtLeastASecondAndKeepsItsFirstRegistration) {
    int h1 = 0, g = 0;
    TimeController::SetCustomInterval("poll", 0.2f, [&] { ++h1; });
    TimeController::SetCustomInterval("poll", 5, [&] { ++g; });
    // The interval of 0.2 is raised to one second, so 3.05 s give 3 ticks and not 15. The spare
    // 0.05 s carries the run past the third second whatever the frame rounding. Had the second
    // registration replaced the first, h1 would be 0.
    h->Advance(3.05);
    EXPECT_EQ(h1, 3);
    EXPECT_EQ(g, 0);
    TimeController::RemoveCustomInterval("missing");
    EXPECT_TRUE(TimeController::HasCustomInterval("poll"));
}

TEST_F(TimeControllerTest, AnIntervalOfTwoAndAHalfTicksOnWholeSecondsCarryingTheHalf) {
    std::vector<int> at;
    int second = 0;
    TimeController::OnSecondUpdate.Add(&second, [&] { ++second; });
    // Due times are checked on whole seconds. At second 3 the elapsed 3 passes 2.5 and leaves 0.5;
    // at second 5 that 0.5 plus 2 makes 2.5 again. Dropping the remainder would move the second
    // tick to 6. The handler sees the new value of second because the second event is raised
    // before custom intervals.
    TimeController::SetCustomInterval("half", 2.5f, [&] { at.push_back(second); });
    h->Advance(5.05);
    // The key is the address of a local, so the subscription has to end before that local does.
    TimeController::OnSecondUpdate.Remove(&second);
    EXPECT_EQ(at, (std::vector<int>{3, 5}));
}

TEST_F(TimeControllerTest, PausedFrameTicksStopWhileTheRealTimeTickGoesOn) {
    int custom = 0;
    TimeController::SetCustomInterval("c", 1, [&] { ++custom; });
    TimeController::PauseAllUpdates();
    EXPECT_TRUE(h->Logs().ContainsExact("PAUSE"));
    h->Advance(2.05);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(Seconds(), 0);
    EXPECT_EQ(custom, 0);
    EXPECT_GE(realTicks, 2);
    TimeController::ResumeAllUpdates();
    EXPECT_TRUE(h->Logs().ContainsExact("RESUME"));
    h->Advance(1.05);
    EXPECT_GT(frames, 0);
    // Exactly one second comes in 1.05 s: the 2.05 s spent paused are not made up after the
    // resume.
    EXPECT_EQ(Seconds(), 1);
    // Pauses do not nest.
    TimeController::PauseAllUpdates();
    TimeController::PauseAllUpdates();
    TimeController::ResumeAllUpdates();
    EXPECT_TRUE(TimeController::IsRunning());
}

TEST_F(TimeControllerTest, AtTimeScaleZeroFramesTickWithNoTimeAndNoSecondComes) {
    eng::Time::SetTimeScale(0);
    h->Advance(2);
    EXPECT_GT(frames, 100);
    EXPECT_FLOAT_EQ(lastDelta, 0);
    EXPECT_EQ(Seconds(), 0);
}

TEST_F(TimeControllerTest, ALongFrameCatchesUpOneSecondPerFrame) {
    // The accumulator holds 2.5, 1.5 and 0.5 after these frames.
    h->StepDelta(3.5);
    EXPECT_EQ(Seconds(), 1);
    // The tiny delta runs another frame while adding almost no time, so any second reported here
    // comes from what the long frame left over.
    h->StepDelta(0.0001);
    EXPECT_EQ(Seconds(), 2);
    h->StepDelta(0.0001);
    EXPECT_EQ(Seconds(), 3);
    h->StepDelta(0.0001);
    EXPECT_EQ(Seconds(), 3);
}

TEST_F(TimeControllerTest, CustomIntervalsTickBeforeTheTenSecondTick) {
    TimeController::SetCustomInterval("ten", 10, [&] { log.push_back("custom"); });
    for (int i = 0; i < 10; ++i)
        h->StepDelta(1.0);
    // Checked with ASSERT because size() is unsigned: with fewer than three entries the
    // subtractions below would wrap round and index far outside the log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "second");
    EXPECT_EQ(log[log.size() - 2], "custom");
    EXPECT_EQ(log[log.size() - 1], "ten");
    EXPECT_EQ(Seconds(), 10);
}

TEST_F(TimeControllerTest, AnIntervalRemovedInsideItsHandlerEndsAfterThatTick) {
    int ticked = 0;
    TimeController::SetCustomInterval("once", 1, [&] {
        ++ticked;
        TimeController::RemoveCustomInterval("once");
    });
    h->Advance(3.05);
    EXPECT_EQ(ticked, 1);
}

TEST_F(TimeControllerTest, ATickSourcePlacedAfterADestroyedOneTicks) {
    // The handlers added in SetUp belong to the static events and not to this object, so they
    // outlive it. That is why frames can count again below without a new subscription.
    eng::GameObject::Destroy(ticks->GetGameObject());
    h->Step();
    EXPECT_FALSE(TimeController::IsRunning());
    Place();
    h->Step(2);
    // Cleared so that the count can come only from the second source.
    frames = 0;
    h->Advance(0.5);
    EXPECT_GT(frames, 0);
}
