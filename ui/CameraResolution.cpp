/*
 * Turns the screen's aspect ratio into an orthographic size by interpolating within a table of
 * bands, and applies it to the camera on the same object. Awake finds the cameras, registers a
 * camera source with ScreenManager and runs Resolution. Direct and animated size changes both pass
 * through PrepareCamera first and clamp to MinSize..MaxSize.
 */
#include "ui/CameraResolution.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/world/Camera.h"
#include "frame/managers/ScreenManager.h"

namespace {

/// One band of the table: the size runs from `from` at the band's start to `to` at its end.
struct Band {
    float start, end, from, to;
};

// The search in SizeForAspect relies on ascending bands that each start where the previous one
// ends. Sizes may jump at a border: 17 at 0.44, but nearly 20.5 just above it.
constexpr Band BANDS[] = {
    {0.38f, 0.44f, 20.5f, 17.0f},
    {0.44f, 0.46f, 20.5f, 16.0f},
    {0.46f, 0.47f, 16.0f, 15.7f},
    {0.47f, 0.76f, 15.7f, 14.3f},
};

} // namespace

void CameraResolution::Awake() {
    _instance = this;
    _camera = GetGameObject()->GetComponent<eng::Camera>();
    if (eng::Camera* camera = _camera.Get())
        if (eng::Camera* overlay = camera->FirstStacked()) _uiCamera = overlay;
    // Looks the instance up on each call instead of capturing this, so the source yields null when
    // there is no instance.
    ScreenManager::SetFitterCameraSource([] {
        CameraResolution* fitter = Instance();
        return fitter ? fitter->Camera() : nullptr;
    });
    _currentScale = BaseSize;
    Resolution();
}

float CameraResolution::GetSize(float min, float max) const {
    return (_screenAspect - min) / (max - min);
}

float CameraResolution::SizeForAspect(float a) {
    if (a <= BANDS[0].start) return MaxSize;
    for (const Band& band : BANDS) {
        // The first band that ends at or above the aspect wins, so a border value belongs to the
        // lower band. An aspect of 0.45 falls halfway into the second band and gives 18.25.
        if (a > band.end) continue;
        const float t = std::clamp((a - band.start) / (band.end - band.start), 0.0f, 1.0f);
        return band.from + (band.to - band.from) * t;
    }
    return MinSize;
}

bool CameraResolution::PrepareCamera() {
    eng::Camera* camera = _camera.Get();
    if (!camera) return false;
    // Tweens still running on the camera are finished first; an older size tween would otherwise
    // go on overwriting the new size.
    if (eng::TweenManager* tweens = eng::TweenManager::Current())
        tweens->KillByTarget(static_cast<const eng::Object*>(camera), true);
    if (camera->Ortho().perspective) {
        eng::Log::Error("Camera Projection Type is FOV");
        return false;
    }
    return true;
}

void CameraResolution::Resolution() {
    GetTransform().SetLocalPosition(BASIC_POSITION);
    const eng::Vec2 screen = eng::Camera::ScreenSize();
    // A screen without height counts as aspect 0, which lies below the first band and gives
    // MaxSize.
    _screenAspect = screen.y > 0 ? screen.x / screen.y : 0;
    _currentScale = SizeForAspect(_screenAspect);
    eng::Log::InfoF("Current SCALE : {} / ASPECT : {}", _currentScale, _screenAspect);
    if (!PrepareCamera()) return;
    _camera.Get()->SetOrthographicSize(std::clamp(_currentScale, MinSize, MaxSize));
}

void CameraResolution::SetSizeTween(float newSize, std::function<void()> onComplete) {
    if (!PrepareCamera()) return;
    eng::Camera* camera = _camera.Get();
    eng::Tweens::To(camera, &eng::Camera::OrthographicSize, &eng::Camera::SetOrthographicSize,
                    std::clamp(newSize, MinSize, MaxSize), duration)
        .SetEase(actionEase)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

float CameraResolution::GetCurrentCameraHeight() const {
    eng::Camera* camera = _camera.Get();
    // The orthographic size is half the visible height.
    return camera ? 2 * camera->OrthographicSize() : 0;
}

float CameraResolution::GetCurrentCameraWidth() const {
    eng::Camera* camera = _camera.Get();
    return camera ? GetCurrentCameraHeight() * camera->Ortho().Aspect() : 0;
}
