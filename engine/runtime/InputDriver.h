#pragma once
/// Drives the game as a finger would, by screen point or object path: taps, drags and holds injected as mouse
/// input and played out over real frames. Scripts and tests use it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Result.h"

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

private:
    void Frames(int n);
    Engine& _engine;
    std::function<void(double)> _step;
    double _frameDelta;
};

} // namespace eng
