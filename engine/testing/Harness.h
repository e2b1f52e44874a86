#pragma once
/// Boots the game (or any scene) headless for tests: a temporary data folder, a frozen UTC clock and a fixed
/// seed; steps frames, moves time, taps and drags by point or object path, captures logs and takes
/// screenshots.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Result.h"

namespace eng {

class Engine;
class GameObject;
class InputDriver;
class Runtime;

class Harness {
public:
    struct Options {
        int width = 1080;
        int height = 1920;
        /// UTC now at the start: 2026-12-26 09:00:00.
        int64_t utcTicks = 639'338'724'000'000'000;
        uint32_t seed = 12345;
        double frameDelta = 1.0 / 60.0;
        /// Keep the data folder after the test (for inspecting a failure).
        bool keepDataFolder = false;
        /// Use this folder instead of a new temporary one (restart tests reuse a folder).
        std::string dataDir;
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& GetRuntime() { return *_runtime; }
    Engine& GetEngine();
    const std::string& DataDir() const { return _dataDir; }
    LogCapture& Logs() { return *_logs; }

    void Step(int frames = 1);
    void StepDelta(double delta);
    /// Runs frames covering this many seconds of game time.
    void Advance(double seconds);
    /// Steps until pred holds, at most maxFrames; true when it held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600);
    /// Moves the UTC clock (time zones and days) without running frames.
    void AdvanceUtc(double seconds);

    /// Loads a registered scene alone and steps until it is active.
    bool LoadScene(const std::string& name, int maxFrames = 600);

    GameObject* Find(std::string_view path) const;
    /// Reference space (1080x1920, origin top-left) to screen pixels.
    Vec2 Screen(Vec2 reference) const;
    void Tap(Vec2 screen);
    Status TapObject(std::string_view path);
    void Drag(Vec2 from, Vec2 to, double seconds = 0.3);
    void Hold(Vec2 screen, double seconds);
    /// Finger 0 is the mouse; 1 to 9 are touches (see InputDriver). Each runs one frame.
    void Press(Vec2 screen, int finger = 0);
    void Move(Vec2 screen, int finger = 0);
    void Release(int finger = 0);
    /// Two touches about centre spreading by delta pixels over seconds.
    void Pinch(Vec2 centre, float delta, double seconds = 0.3);
    void Wheel(Vec2 screen, float notches);
    /// Typed text, as from the keyboard or an input method's commit; one frame.
    void Type(const std::string& text);
    void Backspace();
    void Enter();

    void FocusLost();
    void FocusGained();
    bool Screenshot(const std::string& path);
    std::string DumpTree() const;

private:
    Options _options;
    std::string _dataDir;
    bool _ownsDataDir = false;
    std::unique_ptr<LogCapture> _logs;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<InputDriver> _driver;
};

} // namespace eng
