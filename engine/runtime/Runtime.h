#pragma once
/// Boots the engine with every module (tasks, tweens, input, UI, rendering, audio) and runs its frame loop,
/// windowed or headless; the game binary and the test harness both stand on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

union SDL_Event;

namespace eng {

class Engine;
class Renderer;
class FontLibrary;
class TaskScheduler;
class WorkerPool;
class TweenManager;

struct RuntimeOptions {
    bool headless = false;
    /// Stop after this many frames (-1: run until quit).
    int frames = -1;
    /// PNG of the last frame.
    std::string screenshot;
    /// Saves, key-value store and log file; empty: the per-user data folder.
    std::string dataDir;
    int width = 0; // 0: 540x960 windowed, 1080x1920 headless
    int height = 0;
    std::string script;
    /// Headless frames step this fixed delta.
    double fixedDelta = 1.0 / 60.0;
    /// Write the log file into the data folder.
    bool logToFile = true;
    std::string title = "Quillhaven";
};

/// Parses the game binary's flags; an error text on a bad flag.
struct ParsedArgs {
    RuntimeOptions options;
    std::string error;
    bool help = false;
};
ParsedArgs ParseRuntimeArgs(int argc, char** argv);
std::string RuntimeUsage();

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Opens the window or the memory surface and installs every module. False (with an error log) on
    /// failure.
    bool Init();
    /// Runs in Init once the worker threads run, before the window opens: work for the first frame that needs
    /// no window (decoding its art) then overlaps the window's start.
    void SetEarlyStart(std::function<void()> start) { _earlyStart = std::move(start); }
    /// Runs frames until quit, the frame limit or the end of the script. Returns the process exit code.
    int Run();

    /// One frame of delta seconds; draws when the window needs it or a screenshot is due.
    void StepFrame(double delta);
    /// Asks for a PNG of the next drawn frame.
    void RequestScreenshot(const std::string& path);
    /// Draws the current state now and saves it (tests).
    bool ScreenshotNow(const std::string& path);
    /// Draws the current state now and shows it (benchmarks).
    void DrawFrame();
    /// The quit path: the same save path as a loss of focus, then background writers are joined.
    void Quit();

    Engine& GetEngine() { return *_engine; }
    Renderer* GetRenderer() { return _renderer.get(); }
    const FontLibrary* Fonts() const { return _fonts.get(); }
    /// Says why the game cannot start: in the log and on standard error, and in a message box when windowed.
    void ShowStartError(const std::string& text) const;
    const RuntimeOptions& Options() const { return _options; }
    bool IsHeadless() const { return _options.headless; }
    /// Reference space (1080x1920, origin top-left) to screen pixels (origin bottom-left).
    Vec2 ReferenceToScreen(Vec2 reference) const;
    /// Hands the window's pointer and finger events to the input queue (window coordinates, mapped into the
    /// viewport; presses on the bars are dropped). The window's event loop calls it; tests may too.
    void HandleWindowInput(const SDL_Event& event);
    /// Fits the portrait viewport to the output's current size and gives its size to the screen, the
    /// canvases and the cameras. At start and on every resize.
    void Refit();
    int64_t FramesRun() const { return _framesRun; }

    static Runtime* Current();
    /// A logout, Ctrl-C or kill (SIGHUP, SIGINT, SIGTERM) then ends the game at its next frame like closing
    /// its window: through the quit path, which saves. A second one ends the process at once. For the game
    /// binary, before Init, so a signal during start-up is kept too.
    static void CatchQuitSignals();

private:
    bool PumpEvents();
    /// Turns the window's text input on while a text field wants it.
    void FollowTextInput(float scale, int outH);
    /// Clears the output and draws the world and the canvases into it.
    void DrawScene();
    void Present();
    /// Whether this frame is drawn: a screenshot is due, something visible changed (ambient animation at
    /// its own rate), the window needs a frame, or a while has passed since the last one.
    bool WantsDraw() const;
    /// Seconds between frames drawn to compare with the last one when nothing asked for a frame.
    static constexpr double CHECK_INTERVAL = 0.5;
    /// Threads of the worker pool that tasks and asset reads run on.
    static constexpr int WORKER_THREADS = 4;
    /// Heaps the allocator keeps for all threads together: each further one holds freed memory of its own.
    static constexpr int MALLOC_ARENAS = 2;
    /// Blocks from this size up are mapped on their own and unmapped when freed.
    static constexpr int LARGE_BLOCK_BYTES = 1 << 20;
    int RunScript();

    RuntimeOptions _options;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<WorkerPool> _pool;
    std::unique_ptr<TaskScheduler> _scheduler;
    std::unique_ptr<TweenManager> _tweens;
    std::function<void()> _earlyStart;
    std::vector<std::string> _pendingShots;
    bool _sdlInited = false;
    bool _quitDone = false;
    bool _drawThisFrame = false;
    bool _textInputOn = false;
    bool _presentedOnce = false;
    bool _windowNeedsFrame = true;
    bool _edgeFlashDrawn = false;
    double _lastDrawTime = -1e9;
    Rect _textInputRect;
    int64_t _framesRun = 0;
};

} // namespace eng
