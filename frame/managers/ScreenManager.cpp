/*
 * Chooses the camera that canvases draw through: the one supplied by the fitter source if there is
 * one, otherwise the engine's main camera. Initialize also sets the target of 60 frames per
 * second. After Clear, Camera falls back to the main camera until SetCamera binds a fitter camera
 * again.
 */
#include "frame/managers/ScreenManager.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "frame/managers/Main.h"

namespace {
ScreenManager::FitterCameraSource& FitterSource() {
    // A function-local static is built on first use, so a source can be registered however early
    // the caller runs.
    static ScreenManager::FitterCameraSource source;
    return source;
}
} // namespace

bool ScreenManager::Initialize() {
    if (!CoreManager::Initialize()) return false;
    eng::Time::SetTargetFrameRate(60);
    eng::Camera* fitter = FitterCamera();
    _camera = fitter ? fitter : eng::Camera::Main();
    return true;
}

void ScreenManager::Clear() {
    CoreManager::Clear();
    _camera.Reset();
}

void ScreenManager::SetCamera() {
    // A camera that is still usable is kept, even if the source would now supply another.
    if (_camera.IsUsable()) return;
    if (eng::Camera* fitter = FitterCamera()) _camera = fitter;
}

eng::Camera* ScreenManager::Camera() const {
    if (_camera.IsUsable()) return _camera.Get();
    return eng::Camera::Main();
}

void ScreenManager::SetFitterCameraSource(FitterCameraSource source) {
    FitterSource() = std::move(source);
}

eng::Camera* ScreenManager::FitterCamera() {
    const auto& source = FitterSource();
    return source ? source() : nullptr;
}

void ScreenManager::SetCanvasCamera(eng::Canvas& canvas, eng::Camera* camera) {
    // The canvas asks for the camera through a weak reference, so once the camera is destroyed it
    // receives null instead of a dangling pointer.
    eng::WeakRef<eng::Camera> drawing(camera);
    canvas.SetWorldCamera([drawing]() -> const eng::OrthoCamera* {
        eng::Camera* c = drawing.Get();
        return c ? &c->Ortho() : nullptr;
    });
}

void ScreenManager::DrawOnScreenCamera(eng::Canvas& canvas) {
    ScreenManager* screen = Main::Screen();
    // Main::Screen is null without a live Main; the main camera is then used below.
    eng::Camera* camera = screen ? screen->Camera() : nullptr;
    canvas.SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
    SetCanvasCamera(canvas, camera ? camera : eng::Camera::Main());
}
