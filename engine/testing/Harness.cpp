/*
 * Runs the engine headless for tests, with the UTC clock frozen, the random seed fixed and a data
 * folder of its own, so that runs can be repeated. Frames advance through the runtime's StepFrame,
 * called either directly or by the input driver through a callback. The clock, the random seed and
 * the key-value store are shared by the whole process, so two harnesses alive at once would
 * disturb each other.
 */
#include "engine/testing/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/InputDriver.h"
#include "engine/runtime/Runtime.h"

namespace eng {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : _options(std::move(options)) {
    _logs = std::make_unique<LogCapture>();
    if (_options.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qh-test-XXXXXX").string();
        // mkdtemp fills in the X characters in place and creates the folder. If it fails, _dataDir
        // stays empty, which the destructor checks before deleting.
        if (char* made = mkdtemp(tmpl.data())) _dataDir = made;
        // Only a folder created here is ever deleted, never one passed in by the caller.
        _ownsDataDir = !_options.keepDataFolder;
    } else {
        _dataDir = _options.dataDir;
        std::filesystem::create_directories(_dataDir);
    }
    // Set before the runtime exists, so that its start-up already sees the frozen time and the
    // seed.
    UtcClock::Freeze(_options.utcTicks);
    Random::Seed(int64_t(_options.seed));
    KeyValueStore::ResetForTests();

    RuntimeOptions ro;
    ro.headless = true;
    ro.width = _options.width;
    ro.height = _options.height;
    ro.dataDir = _dataDir;
    ro.fixedDelta = _options.frameDelta;
    ro.logToFile = false;
    _runtime = std::make_unique<Runtime>(ro);
    if (!_runtime->Init()) Log::Error("[Harness] the runtime did not start");
    // The callback captures this and uses _runtime, so the driver must not outlive either.
    _driver = std::make_unique<InputDriver>(
        _runtime->GetEngine(), [this](double dt) { _runtime->StepFrame(dt); }, _options.frameDelta);
}

Harness::~Harness() {
    // The driver goes first because it refers to the runtime's engine.
    _driver.reset();
    _runtime.reset();
    KeyValueStore::ResetForTests();
    UtcClock::UseSystem();
    if (_ownsDataDir && !_dataDir.empty()) {
        // The error_code overload reports a failed delete without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }
}

Engine& Harness::GetEngine() {
    return _runtime->GetEngine();
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        _runtime->StepFrame(_options.frameDelta);
}

void Harness::StepDelta(double delta) {
    _runtime->StepFrame(delta);
}

void Harness::Advance(double seconds) {
    _driver->Wait(seconds);
}

// Tests before each step and once after the last: with maxFrames 3 there are up to three steps and
// four tests, and with 0 a single test.
bool Harness::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

void Harness::AdvanceUtc(double seconds) {
    // Rounds to the nearest tick, where a plain cast would cut off the fraction. No frame is run.
    UtcClock::Advance(int64_t(std::llround(seconds * double(UtcClock::TICKS_PER_SECOND))));
}

// False both when the load could not be started and when it was not done within maxFrames.
bool Harness::LoadScene(const std::string& name, int maxFrames) {
    auto op = SceneManager::LoadSceneAsync(name);
    if (!op) return false;
    return StepUntil([&] { return op->IsDone(); }, maxFrames);
}

GameObject* Harness::Find(std::string_view path) const {
    return _runtime->GetEngine().FindByPath(path);
}

Vec2 Harness::Screen(Vec2 reference) const {
    return _runtime->ReferenceToScreen(reference);
}

void Harness::Tap(Vec2 screen) {
    _driver->TapAt(screen);
}

Status Harness::TapObject(std::string_view path) {
    return _driver->TapObject(path);
}

void Harness::Drag(Vec2 from, Vec2 to, double seconds) {
    _driver->DragAt(from, to, seconds);
}

void Harness::Hold(Vec2 screen, double seconds) {
    _driver->HoldAt(screen, seconds);
}

void Harness::Press(Vec2 screen, int finger) {
    _driver->Press(screen, finger);
}

void Harness::Move(Vec2 screen, int finger) {
    _driver->Move(screen, finger);
}

void Harness::Release(int finger) {
    _driver->Release(finger);
}

void Harness::Pinch(Vec2 centre, float delta, double seconds) {
    _driver->Pinch(centre, delta, seconds);
}

void Harness::Wheel(Vec2 screen, float notches) {
    _driver->Wheel(screen, notches);
}

void Harness::Type(const std::string& text) {
    _driver->Type(text);
}

void Harness::Backspace() {
    _driver->Key(EditKey::Backspace);
}

void Harness::Enter() {
    _driver->Key(EditKey::Enter);
}

// The step lets a frame run with the new focus state before the test goes on.
void Harness::FocusLost() {
    GetEngine().SetFocus(false);
    Step();
}

void Harness::FocusGained() {
    GetEngine().SetFocus(true);
    Step();
}

// The request is made before the step, so that the frame being run can serve it.
bool Harness::Screenshot(const std::string& path) {
    _runtime->RequestScreenshot(path);
    Step();
    return std::filesystem::exists(path);
}

std::string Harness::DumpTree() const {
    return _runtime->GetEngine().DumpTree();
}

} // namespace eng
