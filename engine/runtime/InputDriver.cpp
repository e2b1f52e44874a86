/*
 * Plays input into the game by injecting an event and then running frames through the step
 * callback, so a call returns only when its frames are done. Taps, drags and holds inject the left
 * mouse button directly, while Press, Move and Release share a record of where each finger is and
 * whether it is down. A tap on an object first turns its path into a screen point, checks what
 * lies on top there, and then goes the way of a plain tap.
 */
#include "engine/runtime/InputDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

InputDriver::InputDriver(Engine& engine, std::function<void(double)> step, double frameDelta)
    : _engine(engine), _step(std::move(step)), _frameDelta(frameDelta) {}

void InputDriver::Frames(int n) {
    for (int i = 0; i < n; ++i)
        _step(_frameDelta);
}

void InputDriver::Wait(double seconds) {
    // Part frames round up: 0.25 s at 0.1 s a frame runs 3. The small subtraction keeps a division
    // that lands just above a whole number from adding a frame.
    int n = int(std::ceil(seconds / _frameDelta - 1e-9));
    Frames(std::max(n, 0));
}

void InputDriver::TapAt(Vec2 screen) {
    Input::InjectMouseButton(0, true, screen);
    Frames(1);
    Input::InjectMouseButton(0, false, screen);
    Frames(1);
}

void InputDriver::DragAt(Vec2 from, Vec2 to, double seconds) {
    // At least two moves, even for zero seconds. The press and release frames come on top, so 3
    // steps take 5 frames.
    int steps = std::max(2, int(std::ceil(seconds / _frameDelta)));
    Input::InjectMouseButton(0, true, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        Input::InjectMouseMove(Vec2::Lerp(from, to, float(i) / float(steps)));
        Frames(1);
    }
    Input::InjectMouseButton(0, false, to);
    Frames(1);
}

void InputDriver::HoldAt(Vec2 screen, double seconds) {
    Input::InjectMouseButton(0, true, screen);
    Frames(1);
    Wait(seconds);
    Input::InjectMouseButton(0, false, screen);
    Frames(1);
}

namespace {
/// Touch ids of the pinch's two touches, apart from those of numbered fingers.
constexpr int PINCH_TOUCH_A = 1001, PINCH_TOUCH_B = 1002;
// Keeps the touches from meeting or crossing: a delta of -250 from 200 apart would give -50, and
// ends at 10 instead.
constexpr float PINCH_MIN_DISTANCE = 10;
} // namespace

void InputDriver::Press(Vec2 screen, int finger) {
    if (finger < 0 || finger > MAX_FINGER) return;
    if (finger == 0)
        Input::InjectMouseButton(0, true, screen);
    else
        Input::InjectTouchDown(finger, screen);
    // Kept because Release takes no point of its own.
    _fingers[finger] = screen;
    _down[finger] = true;
    Frames(1);
}

// Works for a finger that is not down too; with finger 0 that moves the mouse without a press.
void InputDriver::Move(Vec2 screen, int finger) {
    if (finger < 0 || finger > MAX_FINGER) return;
    if (finger == 0)
        Input::InjectMouseMove(screen);
    else
        Input::InjectTouchMove(finger, screen);
    _fingers[finger] = screen;
    Frames(1);
}

void InputDriver::Release(int finger) {
    // No frame runs for a refused call. TapAt, DragAt and HoldAt do not set _down, so their
    // presses are unknown here.
    if (finger < 0 || finger > MAX_FINGER || !_down[finger]) return;
    if (finger == 0)
        Input::InjectMouseButton(0, false, _fingers[finger]);
    else
        Input::InjectTouchUp(finger, _fingers[finger]);
    _down[finger] = false;
    Frames(1);
}

void InputDriver::Pinch(Vec2 centre, float delta, double seconds) {
    auto place = [&](float distance, auto inject) {
        // The touches lie on a horizontal line, each half the distance from the centre.
        Vec2 half{std::max(distance, PINCH_MIN_DISTANCE) / 2, 0};
        inject(PINCH_TOUCH_A, centre - half);
        inject(PINCH_TOUCH_B, centre + half);
    };
    int steps = std::max(2, int(std::ceil(seconds / _frameDelta)));
    place(PINCH_START_DISTANCE, Input::InjectTouchDown);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        place(PINCH_START_DISTANCE + delta * float(i) / float(steps), Input::InjectTouchMove);
        Frames(1);
    }
    place(PINCH_START_DISTANCE + delta, Input::InjectTouchUp);
    Frames(1);
}

void InputDriver::Wheel(Vec2 screen, float notches) {
    Input::InjectMouseMove(screen);
    // The wheel event carries no position, so the mouse is moved first; both fall in the same
    // frame.
    Input::InjectWheel({0, notches});
    Frames(1);
}

void InputDriver::Type(const std::string& text) {
    Input::InjectText(text);
    Frames(1);
}

void InputDriver::Key(EditKey key) {
    Input::InjectKey(key);
    Frames(1);
}

Result<Vec2> InputDriver::TapPoint(std::string_view path) const {
    GameObject* go = _engine.FindByPath(path);
    if (!go) return Fail("no object at '" + std::string(path) + "'");
    if (!go->ActiveInHierarchy()) return Fail("'" + std::string(path) + "' is inactive");
    auto* rect = go->GetComponent<RectTransform>();
    if (!rect) return Fail("'" + std::string(path) + "' has no rect to tap");
    Vec2 point = rect->ScreenCenter();
    GameObject* top = EventSystem::RaycastTop(point);
    if (!top) return Fail("'" + std::string(path) + "' takes no touches there");
    // A hit on a child, such as a label inside a button, counts as the object itself; a hit on its
    // parent counts as covered.
    if (top != go && !top->GetTransform().IsChildOf(&go->GetTransform()))
        return Fail("'" + std::string(path) + "' is covered by '" + top->Path() + "'");
    return point;
}

// On failure nothing is injected and no frame runs. Success means the tap was played, not that
// anything reacted to it.
Status InputDriver::TapObject(std::string_view path) {
    auto point = TapPoint(path);
    if (!point.Ok()) return Fail(point.ErrorText());
    TapAt(point.Value());
    return {};
}

} // namespace eng
