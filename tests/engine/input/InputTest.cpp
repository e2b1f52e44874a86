/*
 * Checks how raw input becomes fingers, touch slots, pointer events, text and editing keys. Input
 * is injected directly or given as SDL events, waits in a queue, and is applied in order when the
 * engine steps; then the callbacks fire and the state of the frame can be read. The input state is
 * static and belongs to the engine it was installed for, so each test needs its own Install. Held
 * fingers last across frames, while pointer events, wheel, text and keys are cleared by the next
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <SDL2/SDL.h>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {

// Records the finger callbacks as "what index x,y", so that a test can compare both their order
// and their content.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Install(engine);
        // Without this the finger callbacks stay silent, although the fingers themselves are still
        // tracked.
        Input::SetFingerTracking(true);
        Input::FingerDown().Add(this, [this](int i, Vec2 p) { Log("down", i, p); });
        Input::FingerMove().Add(this, [this](int i, Vec2 p) { Log("move", i, p); });
        Input::FingerUp().Add(this, [this](int i, Vec2 p) { Log("up", i, p); });
    }
    void Log(const char* what, int index, Vec2 p) {
        log.push_back(std::string(what) + " " + std::to_string(index) + " " + std::to_string(int(p.x)) + "," +
                      std::to_string(int(p.y)));
    }
    void Step() { engine.Step(1.0 / 60); }

    Engine engine;
    std::vector<std::string> log;
};

// Reduces the frame's pointer events to their kinds, for tests that don't care about positions.
std::vector<PointerEvent::Kind> Kinds() {
    std::vector<PointerEvent::Kind> out;
    for (const auto& e : Input::FramePointerEvents())
        out.push_back(e.kind);
    return out;
}

} // namespace

TEST_F(InputFixture, InjectedInputAppliesInCallOrderAtTheNextInputPhase) {
    Input::InjectTouchDown(7, {10, 20});
    Input::InjectTouchDown(3, {30, 40});
    Input::InjectTouchMove(7, {11, 21});
    Input::InjectTouchUp(7, {12, 22});
    Input::InjectTouchMove(3, {31, 41});
    // Nothing may happen at the time of injection; callbacks and state both wait for the step.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Input::Fingers().empty());
    Step();
    // The touch ids 7 and 3 never show up. Fingers get indices in order of arrival, so touch 7 is
    // finger 0 and touch 3 is finger 1.
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,20", "down 1 30,40", "move 0 11,21", "up 0 12,22",
                                             "move 1 31,41"}));
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].index, 1);
    // The start position stays where the finger went down, although it has since moved to 31,41.
    EXPECT_EQ(Input::Fingers()[0].startPosition, (Vec2{30, 40}));
    EXPECT_EQ(Kinds().size(), 5u);

    // A new touch takes the lowest free index; the held one keeps its index.
    log.clear();
    Input::InjectTouchDown(9, {50, 60});
    Step();
    // Index 0 became free when touch 7 lifted, so touch 9 gets it while finger 1 is still held.
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 50,60"}));
    EXPECT_EQ(Input::GetFinger(1)->position, (Vec2{31, 41}));
    EXPECT_EQ(Input::ActiveTouchCount(), 2);

    // Pointer events are per frame.
    Step();
    EXPECT_TRUE(Input::FramePointerEvents().empty());
}

TEST_F(InputFixture, MultiTouchOffReportsOnlyTheFirstFinger) {
    Input::SetMultiTouch(false);
    Input::InjectTouchDown(1, {10, 10});
    Input::InjectTouchDown(2, {20, 20});
    Input::InjectTouchMove(2, {25, 25});
    Input::InjectTouchUp(1, {10, 10});
    // The second touch stays ignored until it lifts, even after the first one is gone.
    Input::InjectTouchMove(2, {26, 26});
    Input::InjectTouchUp(2, {26, 26});
    Input::InjectTouchDown(3, {30, 30});
    Step();
    // Touch 2 came down while touch 1 was held, so none of its events appear. Touch 3 arrives with
    // nothing held and becomes finger 0.
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,10", "up 0 10,10", "down 0 30,30"}));
    // Touch slots still see every touch.
    EXPECT_TRUE(Input::GetTouchSlot(0).pressed);
    EXPECT_EQ(Input::GetTouchSlot(0).position, (Vec2{30, 30}));
    EXPECT_FALSE(Input::GetTouchSlot(1).pressed);

    Input::SetMultiTouch(true);
    Input::InjectTouchDown(4, {40, 40});
    Step();
    // Touch 3 still holds index 0, so with multi-touch back on, touch 4 becomes finger 1.
    EXPECT_EQ(log.back(), "down 1 40,40");
}

TEST_F(InputFixture, MouseLeftButtonIsFingerZeroAndMovesOnlyWhileHeld) {
    Input::InjectMouseMove({5, 5});
    Input::InjectMouseButton(0, true, {10, 10});
    Input::InjectMouseMove({15, 10});
    Input::InjectMouseButton(0, false, {20, 10});
    Input::InjectMouseMove({30, 30});
    Step();
    // The moves before the press and after the release give no callback. The release at 20,10
    // differs from the last position 15,10, so a move there comes before the up.
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,10", "move 0 15,10", "move 0 20,10", "up 0 20,10"}));
    // The pointer position follows the mouse even with no button held, unlike finger 0.
    EXPECT_EQ(Input::PointerPosition(), (Vec2{30, 30}));
    EXPECT_FALSE(Input::PointerPressed());
    // The mouse is no touch.
    EXPECT_EQ(Input::ActiveTouchCount(), 0);
}

TEST_F(InputFixture, RightButtonIsPointerButtonOneWithoutFingerCallbacks) {
    Input::InjectMouseButton(1, true, {100, 200});
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Input::RightButtonPressed());
    ASSERT_EQ(Input::FramePointerEvents().size(), 1u);
    const PointerEvent& e = Input::FramePointerEvents()[0];
    // The right button has a pointer id of its own, which keeps its events apart from those of the
    // fingers.
    EXPECT_EQ(e.pointerId, Input::RIGHT_BUTTON_POINTER);
    EXPECT_EQ(e.button, 1);
    EXPECT_EQ(e.kind, PointerEvent::Kind::Down);
    Input::InjectMouseButton(1, false, {100, 200});
    Step();
    EXPECT_FALSE(Input::RightButtonPressed());
    EXPECT_EQ(Kinds(), (std::vector<PointerEvent::Kind>{PointerEvent::Kind::Up}));
}

TEST_F(InputFixture, TrackingOffSilencesCallbacksButFingersStillTrack) {
    Input::SetFingerTracking(false);
    Input::InjectTouchDown(1, {10, 10});
    Step();
    // Turning tracking off affects the callbacks alone; code that reads the finger list or the
    // pointer events sees no difference.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::FramePointerEvents().size(), 1u);
}

TEST_F(InputFixture, WheelAndTextArePerFrame) {
    std::string typed;
    Input::TextInput().Add(this, [&](const std::string& t) { typed += t; });
    Input::InjectWheel({0, 1});
    Input::InjectWheel({0, 2});
    Input::InjectText("ab");
    Input::InjectText("c");
    Step();
    // Wheel steps within a frame add up: 1 + 2 = 3.
    EXPECT_EQ(Input::ScrollDelta(), (Vec2{0, 3}));
    EXPECT_EQ(Input::FrameText(), "abc");
    // The two callbacks together deliver the same text that the frame collects.
    EXPECT_EQ(typed, "abc");
    Step();
    EXPECT_EQ(Input::ScrollDelta(), (Vec2{0, 0}));
    EXPECT_EQ(Input::FrameText(), "");
}

TEST_F(InputFixture, InputQueuedFromACallbackWaitsForTheNextFrame) {
    // The owner is &log because the fixture's own handler is already registered under this. The
    // handler lifts the very touch that is being reported.
    Input::FingerDown().Add(&log, [](int, Vec2 p) { Input::InjectTouchUp(1, p); });
    Input::InjectTouchDown(1, {10, 10});
    Step();
    // The release queued during the step is not handled in it, so a callback that injects input
    // can't keep a frame from ending.
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,10"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,10", "up 0 10,10"}));
}

TEST_F(InputFixture, SdlMouseEventsFlipToPixelsWithYUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 40;
    // The scale is 2 and the height 1920 pixels: x becomes 100 * 2 = 200, and y is flipped to 1920
    // - 40 * 2 = 1840.
    Input::HandleSdlEvent(e, 2.0f, 1920);
    e.type = SDL_MOUSEMOTION;
    // If this event were taken, the held finger would move to 2,1918 and a second line would
    // appear.
    e.motion.which = SDL_TOUCH_MOUSEID; // synthesized from a touch: ignored
    e.motion.x = 1;
    e.motion.y = 1;
    Input::HandleSdlEvent(e, 2.0f, 1920);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 200,1840"}));
}

TEST_F(InputFixture, SdlTouchesBecomeFingersInWindowPixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Input::HandleSdlEvent(e, 1.0f, 1920, 1080);
    e.type = SDL_FINGERUP;
    Input::HandleSdlEvent(e, 1.0f, 1920, 1080);
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID; // synthesized from the mouse: ignored
    Input::HandleSdlEvent(e, 1.0f, 1920, 1080);
    Step();
    // SDL gives touches as fractions of the window, here 1080 wide and 1920 high: 0.5 * 1080 =
    // 540, and with y up 1920 - 0.25 * 1920 = 1440.
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 540,1440", "up 0 540,1440"}));
}

TEST_F(InputFixture, SdlEditingKeysAndCompositionReachTextFields) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::snprintf(e.edit.text, sizeof(e.edit.text), "%s", "\xed\x95\x9c"); // a Korean syllable being composed
    Input::HandleSdlEvent(e, 1.0f, 1920);
    e = {};
    e.type = SDL_KEYDOWN;
    // The letter key is there to be left out: letters arrive as text input, and taking the key too
    // would enter them twice.
    for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_a, SDLK_RETURN}) {
        e.key.keysym.sym = key;
        Input::HandleSdlEvent(e, 1.0f, 1920);
    }
    Step();
    // Text being composed is kept apart from the frame's text until it is committed.
    EXPECT_EQ(Input::Composition(), "\xed\x95\x9c");
    EXPECT_EQ(Input::FrameKeys(), (std::vector<EditKey>{EditKey::Backspace, EditKey::Enter}));
    // The committed text ends the composition; keys are per frame.
    Input::InjectText("\xed\x95\x9c");
    Step();
    EXPECT_EQ(Input::Composition(), "");
    EXPECT_TRUE(Input::FrameKeys().empty());
}

TEST(InputEngine, ANewEngineStartsFromCleanState) {
    {
        // This engine is destroyed with a finger still down, which leaves static state behind
        // unless it is cleaned up.
        Engine first;
        Input::Install(first);
        Input::InjectTouchDown(1, {1, 1});
        first.Step(1.0 / 60);
        EXPECT_EQ(Input::Fingers().size(), 1u);
    }
    auto second = std::make_unique<Engine>();
    // Input has to be installed anew for each engine; it does not carry over from the first.
    EXPECT_FALSE(Input::IsInstalledFor(*second));
    EXPECT_TRUE(Input::Fingers().empty());
    Input::Install(*second);
    Input::InjectTouchDown(1, {2, 2});
    second->Step(1.0 / 60);
    ASSERT_EQ(Input::Fingers().size(), 1u);
    // Had the first engine's finger survived, the list would hold two entries or the new touch
    // would not get index 0.
    EXPECT_EQ(Input::Fingers()[0].index, 0);
}
