#include "engine/runtime/Runtime.h"

#include <malloc.h>
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/anim/AnimSystem.h"
#include "engine/assets/Assets.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Parse.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/EdgeFlash.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFit.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraFollow.h"
#include "engine/world/WorldRenderer.h"

namespace eng {
namespace {
Runtime* g_runtime = nullptr;
constexpr float REFERENCE_W = 1080, REFERENCE_H = 1920;

/// Set by a termination signal; the next frame quits through the save path.
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int) {
    g_quitSignal = 1;
}

} // namespace

void Runtime::CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the process at once, should the quit itself hang.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

std::string RuntimeUsage() {
    return "usage: quillhaven [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--window WxH] "
           "[--script FILE]";
}

ParsedArgs ParseRuntimeArgs(int argc, char** argv) {
    ParsedArgs out;
    auto need = [&](int& i, const std::string& flag) -> const char* {
        if (i + 1 >= argc) {
            out.error = flag + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc && out.error.empty(); ++i) {
        std::string a = argv[i];
        if (a == "--headless")
            out.options.headless = true;
        else if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--frames") {
            if (const char* v = need(i, a)) {
                auto n = ParseInt32(v);
                if (!n || *n < 0)
                    out.error = "--frames needs a whole number >= 0";
                else
                    out.options.frames = *n;
            }
        } else if (a == "--screenshot") {
            if (const char* v = need(i, a)) out.options.screenshot = v;
        } else if (a == "--data-dir") {
            if (const char* v = need(i, a)) out.options.dataDir = v;
        } else if (a == "--script") {
            if (const char* v = need(i, a)) out.options.script = v;
        } else if (a == "--window") {
            if (const char* v = need(i, a)) {
                std::string s = v;
                size_t x = s.find('x');
                auto w = x == std::string::npos ? std::nullopt : ParseInt32(s.substr(0, x));
                auto h = x == std::string::npos ? std::nullopt : ParseInt32(s.substr(x + 1));
                if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192)
                    out.error = "--window needs WxH, e.g. 540x960";
                else {
                    out.options.width = *w;
                    out.options.height = *h;
                }
            }
        } else {
            out.error = "unknown flag '" + a + "'";
        }
    }
    return out;
}

Runtime* Runtime::Current() {
    return g_runtime;
}

Runtime::Runtime(RuntimeOptions options) : _options(std::move(options)) {
    if (_options.width <= 0 || _options.height <= 0) {
        _options.width = _options.headless ? 1080 : 540;
        _options.height = _options.headless ? 1920 : 960;
    }
    g_runtime = this;
}

Runtime::~Runtime() {
    Quit();
    UiSystem::SetRenderer(nullptr);
    UiSystem::SetFonts(nullptr);
    _tweens.reset();
    if (_engine) _engine->Shutdown();
    _scheduler.reset();
    _engine.reset();
    AudioSystem::Shutdown();
    Assets::Reset();
    if (_pool) _pool->Shutdown();
    _pool.reset();
    _fonts.reset();
    _renderer.reset();
    if (_sdlInited) SDL_Quit();
    if (_options.headless) MonotonicClock::SetSource(nullptr);
    if (g_runtime == this) g_runtime = nullptr;
}

bool Runtime::Init() {
    auto folder =
        Files::SetDataFolder(_options.dataDir.empty() ? Files::DefaultDataFolder() : _options.dataDir);
    if (!folder.Ok()) {
        Log::ErrorF("[Runtime] data folder unusable: {}", folder.ErrorText());
        return false;
    }
    if (_options.logToFile) Log::SetFile(Files::DataFolder() + "/game.log");
    for (const std::string& name : Files::RecoverInterruptedCommit())
        Log::InfoF("[Files] {} put in place: the save that wrote it was cut off between its files", name);
    for (const std::string& name : Files::RemoveStaleTemporaries())
        Log::InfoF("[Files] removed {}, left by a write that was cut off", name);

    // Before any thread starts: decoded images and textures are large blocks that live a while or briefly;
    // mapped on their own, each goes back to the system when freed instead of staying in a per-thread heap.
    // The heap's free top is given back beyond twice that, so small blocks freed and made again each frame
    // do not move it back and forth.
    mallopt(M_ARENA_MAX, MALLOC_ARENAS);
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, 2 * LARGE_BLOCK_BYTES);
    // Enough workers that the pages of a label's atlases (three for the first screen) decode side by side.
    _pool = std::make_unique<WorkerPool>(WORKER_THREADS);
    _scheduler = std::make_unique<TaskScheduler>(_pool.get(), &MainThreadQueue::Default());
    TaskScheduler::SetCurrent(_scheduler.get());
    if (_earlyStart) _earlyStart();

    if (_options.headless) {
        _renderer = Renderer::CreateHeadless(_options.width, _options.height);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::ErrorF("[Runtime] SDL video could not start: {}", SDL_GetError());
            return false;
        }
        _sdlInited = true;
        _renderer = Renderer::CreateWindowed(_options.title, _options.width, _options.height, true);
        // Frames are redrawn only where they changed, when the window keeps its last frame.
        if (_renderer) _renderer->SetIncremental(true);
        Platform::SetUrlOpenMode(UrlOpenMode::Launch);
        // Keyboard text (and the input method) only while a text field is focused.
        SDL_StopTextInput();
    }
    if (!_renderer) {
        Log::Error("[Runtime] no renderer; run with --headless where there is no display");
        return false;
    }
    Refit();
    Platform::SetGraphicsDeviceName(_renderer->GraphicsDeviceName());

    // Headless runs are stepped, not timed: real-time waits follow the frames too.
    if (_options.headless) MonotonicClock::SetSource([] { return Time::UnscaledTime(); });

    _fonts = std::make_unique<FontLibrary>();
    if (!_fonts->OpenDefaults()) Log::Error("[Runtime] the Nanum font is missing: install fonts-nanum");

    _engine = std::make_unique<Engine>();

    _engine->AddPhaseHandler(FramePhase::Platform, [this] {
        if (!PumpEvents()) _engine->RequestQuit();
    });
    _engine->AddPhaseHandler(FramePhase::Queue, [] { MainThreadQueue::Default().Drain(); });
    _engine->AddPhaseHandler(FramePhase::Tasks, [] {
        if (auto* s = TaskScheduler::Current())
            s->Tick({Time::DeltaTime(), Time::UnscaledDeltaTime(), Time::TimeSinceStart(),
                     Time::UnscaledTime(), Time::FrameCount()});
    });
    _tweens = TweenManager::Install(*_engine);

    Assets::SetRenderer(_renderer.get());
    // A window's frames follow the clock: atlas decoding goes on beside them.
    Assets::SetReadsOverlapFrames(!_options.headless);
    Assets::SetLoader(AssetKind::AudioClip, [](const AssetLocation& l, std::string& error) -> std::any {
        auto clip = AudioClip::Load(l.path, l.key);
        if (!clip) error = "unreadable WAV";
        return clip;
    });
    AnimSystem::Install();
    AudioSystem::Initialize(_options.headless ? AudioBackend::Silent : AudioBackend::Sdl);
    AudioSystem::SetClipResolver(
        [](std::string_view key) { return Assets::Get<AudioClip>(AssetKind::AudioClip, key); });
    _engine->AddPhaseHandler(FramePhase::Update, [] { Assets::Update(); });
    _engine->AddPhaseHandler(FramePhase::LateUpdate, [] { CameraFollow::FollowAll(); });
    // The frame starts before the UI draws its canvases and ends (screenshot, present) after.
    _engine->AddPhaseHandler(FramePhase::Draw, [this] {
        _drawThisFrame = WantsDraw();
        UiSystem::SetDrawEnabled(_drawThisFrame);
        if (!_drawThisFrame) return;
        _renderer->BeginFrame(Color::Hex(0x2b2438));
        if (Camera* cam = Camera::Main()) WorldRenderer::Draw(*_renderer, *cam);
    });
    UiSystem::Install(*_engine);
    UiSystem::SetRenderer(_renderer.get());
    UiSystem::SetFonts(_fonts.get());
    UiSystem::SetMainCamera([]() -> const OrthoCamera* {
        Camera* c = Camera::Main();
        return c ? &c->Ortho() : nullptr;
    });
    _engine->AddPhaseHandler(FramePhase::Draw, [this] {
        if (!_drawThisFrame) return;
        for (const auto& shot : _pendingShots) {
            if (_renderer->SaveScreenshot(shot))
                Log::InfoF("[Runtime] screenshot {}", shot);
            else
                Log::ErrorF("[Runtime] screenshot {} could not be written", shot);
        }
        _pendingShots.clear();
        Present();
        Redraw::Clear();
        _windowNeedsFrame = false;
        _lastDrawTime = MonotonicClock::NowSeconds();
    });
    _engine->AddPhaseHandler(FramePhase::EndOfFrame, [] {
        if (auto* s = TaskScheduler::Current()) s->RunEndOfFrame();
    });
    Input::SetMultiTouch(false);
    return true;
}

void Runtime::Refit() {
    if (!_renderer) return;
    _renderer->SetViewport(ScreenFit::Viewport(_renderer->TargetWidth(), _renderer->TargetHeight()));
    Platform::SetScreenSize(_renderer->Width(), _renderer->Height());
    UiSystem::SetScreenSize(_renderer->OutputSize());
    Camera::SetScreenSize(_renderer->OutputSize());
    Redraw::Mark();
}

void Runtime::HandleWindowInput(const SDL_Event& event) {
    if (!_renderer) return;
    int winW = 0, winH = 0;
    if (SDL_Window* w = _renderer->Window()) SDL_GetWindowSize(w, &winW, &winH);
    const int outW = _renderer->TargetWidth(), outH = _renderer->TargetHeight();
    const float scale = winW > 0 ? float(outW) / float(winW) : 1.0f;
    Input::HandleSdlEvent(event, scale, outH, outW, _renderer->Viewport());
}

void Runtime::FollowTextInput(float scale, int outH) {
    bool want = Input::TextInputActive();
    Rect rect = Input::TextInputRect();
    if (want == _textInputOn && (!want || rect == _textInputRect)) return;
    if (want) {
        // The input method's candidate window goes by the field (window coordinates, y down).
        rect.x += _renderer->Viewport().x;
        rect.y += _renderer->Viewport().y;
        SDL_Rect r{int(rect.x / scale), int((float(outH) - rect.YMax()) / scale), int(rect.w / scale),
                   int(rect.h / scale)};
        SDL_SetTextInputRect(&r);
        if (!_textInputOn) SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    _textInputOn = want;
    _textInputRect = rect;
}

bool Runtime::PumpEvents() {
    if (g_quitSignal) return false;
    if (_options.headless) return true;
    SDL_Event ev;
    int outW = _renderer->TargetWidth(), outH = _renderer->TargetHeight();
    int winW = 0, winH = 0;
    if (SDL_Window* w = _renderer->Window()) SDL_GetWindowSize(w, &winW, &winH);
    float scale = winW > 0 ? float(outW) / float(winW) : 1.0f;
    FollowTextInput(scale, outH);
    while (SDL_PollEvent(&ev)) {
        // Input may change what is shown: the frame is drawn.
        Redraw::Mark();
        switch (ev.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // The window lost what it showed, or shows it anew: the next frame is drawn whole.
                _renderer->InvalidateFrame();
                _windowNeedsFrame = true;
            }
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                _engine->SetFocus(false);
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                _engine->SetFocus(true);
            else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                _engine->SetPaused(true);
            else if (ev.window.event == SDL_WINDOWEVENT_RESTORED)
                _engine->SetPaused(false);
            else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Refit();
            break;
        default:
            HandleWindowInput(ev);
            break;
        }
    }
    return true;
}

void Runtime::StepFrame(double delta) {
    _engine->Step(delta);
    ++_framesRun;
}

void Runtime::RequestScreenshot(const std::string& path) {
    _pendingShots.push_back(path);
}

void Runtime::DrawScene() {
    _renderer->BeginFrame(Color::Hex(0x2b2438));
    if (Camera* cam = Camera::Main()) WorldRenderer::Draw(*_renderer, *cam);
    UiSystem::SetDrawEnabled(true);
    UiSystem::DrawCanvases(*_renderer);
}

void Runtime::Present() {
    bool shown = _renderer->Present();
    _edgeFlashDrawn = EdgeFlash::IsShowing();
    if (shown && !_presentedOnce) {
        _presentedOnce = true;
        Log::Info("[Runtime] first frame presented");
    }
}

bool Runtime::WantsDraw() const {
    if (!_pendingShots.empty()) return true;
    // Headless frames are drawn for screenshots only.
    if (_options.headless) return false;
    // The edge flash fades every frame, and its last frame clears it.
    if (_windowNeedsFrame || Redraw::Immediate() || EdgeFlash::IsShowing() || _edgeFlashDrawn) return true;
    double since = MonotonicClock::NowSeconds() - _lastDrawTime;
    // A little slack, so a frame that comes a moment early is not put off a whole frame.
    if (Redraw::AmbientOnly()) return since >= 0.9 / Redraw::AMBIENT_RATE;
    // Now and then the frame is compared anyway, so a change nothing announced still shows.
    return since >= CHECK_INTERVAL;
}

bool Runtime::ScreenshotNow(const std::string& path) {
    DrawScene();
    bool ok = _renderer->SaveScreenshot(path);
    Present();
    return ok;
}

void Runtime::DrawFrame() {
    DrawScene();
    Present();
}

void Runtime::ShowStartError(const std::string& text) const {
    Log::Error("[Runtime] the game cannot start: " + text);
    // The log already echoes to standard error unless that was switched off.
    if (_options.headless) return;
    SDL_Window* window = _renderer ? _renderer->Window() : nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, _options.title.c_str(), text.c_str(), window);
}

Vec2 Runtime::ReferenceToScreen(Vec2 reference) const {
    float w = float(_renderer ? _renderer->Width() : _options.width);
    float h = float(_renderer ? _renderer->Height() : _options.height);
    return {reference.x * w / REFERENCE_W, h - reference.y * h / REFERENCE_H};
}

void Runtime::Quit() {
    if (_quitDone || !_engine) return;
    _quitDone = true;
    // A desktop quit is a loss of focus for everything that listens for one.
    if (_engine->HasFocus()) {
        _engine->SetFocus(false);
        _engine->Step(0);
    }
    // The stores save what changed since (an unfocused window too) and wait for their writers here.
    _engine->Quitting().Raise();
    KeyValueStore::SaveIfChanged();
    MainThreadQueue::Default().Drain();
}

int Runtime::Run() {
    if (!_options.script.empty()) return RunScript();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool screenshotAtEnd = !_options.screenshot.empty();
    while (!_engine->QuitRequested()) {
        if (_options.frames >= 0 && _framesRun >= _options.frames) break;
        bool lastFrame = _options.frames >= 0 && _framesRun + 1 == _options.frames;
        if (screenshotAtEnd && lastFrame) RequestScreenshot(_options.screenshot);
        if (_options.headless) {
            StepFrame(_options.fixedDelta);
            continue;
        }
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        _engine->StepMeasured(dt);
        ++_framesRun;
        // Wait for the next frame's time at the target rate, or for the window's next event when that comes
        // first (but not sooner than half a frame, so a stream of events cannot run frames flat out).
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto next = now + period, earliest = now + period / 2;
        while (!_engine->QuitRequested()) {
            auto at = clock::now();
            if (at >= next) break;
            int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(next - at).count());
            if (ms <= 0) {
                std::this_thread::sleep_until(next);
                break;
            }
            if (SDL_WaitEventTimeout(nullptr, ms) == 1) {
                if (clock::now() < earliest) std::this_thread::sleep_until(earliest);
                break;
            }
        }
    }
    if (screenshotAtEnd && _options.frames < 0) ScreenshotNow(_options.screenshot);
    Quit();
    return 0;
}

int Runtime::RunScript() {
    std::ifstream in(_options.script);
    if (!in) {
        Log::ErrorF("[Script] cannot read {}", _options.script);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScriptRunner runner(*this);
    int code = runner.Run(text.str());
    if (code == 0 && !_options.screenshot.empty()) ScreenshotNow(_options.screenshot);
    Quit();
    return code;
}

} // namespace eng
