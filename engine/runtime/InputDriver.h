#pragma once
/// Drives the game as a finger would, by screen point or object path: taps, drags and holds injected as mouse
/// input, presses of further fingers, pinches, the wheel and typed text, played out over real frames.
/// Scripts and tests use it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/input/Input.h"

namespace eng {

class Engine;
class GameObject;

class InputDriver {
public:
    /// step runs one frame of the given delta (the runtime's or a test's).
    InputDriver(Engine& engine, std::function<void(double)> step, double frameDelta = 1.0 / 60.0);

    void TapAt(Vec2 screen);
    void DragAt(Vec2 from, Vec2 to, double seconds);
    void HoldAt(Vec2 screen, double seconds);
    /// Taps the centre of the object at path; fails naming the cause when it is missing, inactive or covered
    /// (then by the covering object's path).
    Status TapObject(std::string_view path);
    /// Where a tap on the object would land, or the reason it cannot be tapped.
    Result<Vec2> TapPoint(std::string_view path) const;
    /// Runs frames for this many seconds of game time.
    void Wait(double seconds);

    /// Finger 0 is the mouse's left button; fingers 1 to MAX_FINGER are touches, which also take touch slots
    /// (lowest free first). Each runs one frame.
    static constexpr int MAX_FINGER = 9;
    void Press(Vec2 screen, int finger = 0);
    void Move(Vec2 screen, int finger = 0);
    /// Where the finger last was; nothing for a finger that is not down.
    void Release(int finger = 0);
    /// Two touches centred on the point, PINCH_START_DISTANCE apart, spreading by delta pixels (negative
    /// closes) over seconds, then lifted.
    static constexpr float PINCH_START_DISTANCE = 200;
    void Pinch(Vec2 centre, float delta, double seconds);
    /// Moves the mouse there and turns the wheel (positive is away from the user); runs one frame.
    void Wheel(Vec2 screen, float notches);
    /// Typed text and editing keys; each runs one frame.
    void Type(const std::string& text);
    void Key(EditKey key);

private:
    void Frames(int n);
    Engine& _engine;
    Vec2 _fingers[MAX_FINGER + 1];
    bool _down[MAX_FINGER + 1] = {};
    std::function<void(double)> _step;
    double _frameDelta;
};

} // namespace eng
