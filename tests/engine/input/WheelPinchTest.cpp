/*
 * Checks that mouse-wheel notches act as a two-finger pinch in touch slots 0 and 1. The fixture
 * installs Input on an engine, counts finger callbacks and pointer events, and puts the mouse
 * where the pinch is expected to be centred. Each test injects wheel, mouse or touch input and
 * then calls Step, because the slots are read as they stand after an engine step. Step also
 * gathers pointer activity frame by frame, so a press in an early frame still shows when the test
 * ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {

class WheelPinchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Install(engine);
        Input::SetFingerTracking(true);
        Input::FingerDown().Add(this, [this](int, Vec2) { ++fingerCallbacks; });
        Input::FingerMove().Add(this, [this](int, Vec2) { ++fingerCallbacks; });
        Input::FingerUp().Add(this, [this](int, Vec2) { ++fingerCallbacks; });
        Input::InjectMouseMove({500, 800});
        Step();
    }
    void Step(double dt = 1.0 / 60) {
        engine.Step(dt);
        pointerEvents += int(Input::FramePointerEvents().size());
        pressed = pressed || Input::PointerPressed();
    }
    static float Distance() {
        return Vec2::Distance(Input::GetTouchSlot(0).position, Input::GetTouchSlot(1).position);
    }
    static Vec2 Centre() {
        return Vec2::Lerp(Input::GetTouchSlot(0).position, Input::GetTouchSlot(1).position, 0.5f);
    }

    Engine engine;
    int fingerCallbacks = 0;
    int pointerEvents = 0;
    bool pressed = false;
};

// One notch is worth 40 units of distance: from 200, the notches 1, 2 and -3 lead to 240, 320 and
// 200.
TEST_F(WheelPinchTest, NotchesSpreadAndCloseTwoSlotsAboutTheMouseUntilAQuarterSecondAfterTheLast) {
    struct Frame {
        float notches;
        double dt;
        /// 0: the slots are up.
        float distance;
    };
    const double F = 1.0 / 60;
    const std::vector<Frame> frames = {
        {1, F, 200},   // starts 200 apart: a reader's first pinch frame only arms it
        {0, F, 240},   // the first notch shows from the second frame
        {2, F, 320},   // later notches at once
        {-3, F, 200},  // down closes
        {0, 0.2, 200}, // 0.2 s after the last notch: still held
        {0, 0.06, 0},  // past 0.25 s: released
        {0, F, 0},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        // Quiet frames inject nothing, so the time since the last notch grows: 0.2 + 0.06 = 0.26 s
        // is past the limit.
        if (frames[i].notches != 0) Input::InjectWheel({0, frames[i].notches});
        Step(frames[i].dt);
        bool held = frames[i].distance > 0;
        EXPECT_EQ(Input::GetTouchSlot(0).pressed, held);
        EXPECT_EQ(Input::GetTouchSlot(1).pressed, held);
        EXPECT_EQ(Input::ActiveTouchCount(), held ? 2 : 0);
        EXPECT_EQ(Input::WheelPinchActive(), held);
        if (held) {
            EXPECT_NEAR(Distance(), frames[i].distance, 1e-3);
            EXPECT_NEAR(Centre().x, 500, 1e-3);
            EXPECT_NEAR(Centre().y, 800, 1e-3);
        }
    }
    // Only touch-slot readers see it.
    EXPECT_EQ(fingerCallbacks, 0);
    // The step in SetUp is counted too, so a plain mouse move must not make a pointer event
    // either.
    EXPECT_EQ(pointerEvents, 0);
    EXPECT_FALSE(pressed);
    EXPECT_TRUE(Input::Fingers().empty());
}

TEST_F(WheelPinchTest, AGestureLastsTwoFramesAndShowsItsLastChangeEvenAcrossLongFrames) {
    // Notches of the first frame add up and show together on the second.
    Input::InjectWheel({0, 1});
    Input::InjectWheel({0, 1});
    Step(1.0);
    EXPECT_NEAR(Distance(), 200, 1e-3);
    // A one-second frame is far longer than the hold time, yet this frame must still show 200 + 2
    // * 40 = 280.
    Step(1.0);
    ASSERT_TRUE(Input::WheelPinchActive()) << "a reader must see the change before the release";
    EXPECT_NEAR(Distance(), 280, 1e-3);
    Step(1.0);
    EXPECT_FALSE(Input::WheelPinchActive());

    // The slots follow the mouse while the gesture runs.
    Input::InjectWheel({0, -1});
    Step();
    Input::InjectMouseMove({300, 300});
    Step();
    EXPECT_NEAR(Centre().x, 300, 1e-3);
    EXPECT_NEAR(Distance(), 160, 1e-3);
}

TEST_F(WheelPinchTest, RealTouchesKeepTheirSlotsAndFarNotchesCannotCrossTheFingers) {
    Input::InjectTouchDown(9, {100, 100});
    Input::InjectWheel({0, 1});
    Step();
    EXPECT_FALSE(Input::WheelPinchActive());
    EXPECT_EQ(Input::ActiveTouchCount(), 1);
    // The lifted touch gets a frame of its own, so the pinch below starts with both slots free.
    Input::InjectTouchUp(9, {100, 100});
    Step();

    Input::InjectWheel({0, -1});
    Step();
    // With the notch before it this makes 21 closing notches; unlimited, the distance would be 200
    // - 21 * 40 = -640.
    Input::InjectWheel({0, -20});
    Step();
    EXPECT_GT(Distance(), 0) << "the two slots never meet or swap";
    EXPECT_LT(Distance(), 200);
}

} // namespace
