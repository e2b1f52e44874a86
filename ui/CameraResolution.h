#pragma once
/// Fits the board camera to the screen: picks its orthographic size from the aspect ratio through a fixed
/// table of bands, places it, and offers an animated size change and the visible world extent.
#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/world/Camera.h"

namespace eng {
class Camera;
}

class CameraResolution : public eng::Component {
public:
    static constexpr eng::Vec3 BASIC_POSITION{0, 1, -10};
    static constexpr float BaseSize = 15.6f;
    static constexpr float MinSize = 14;
    static constexpr float MaxSize = 20.5f;

    /// The last created instance (not cleared when it goes away).
    static CameraResolution* Instance() { return _instance.Get(); }
    static void SetInstance(CameraResolution* instance) { _instance = instance; }

    eng::Camera* Camera() const { return _camera.Get(); }
    /// The camera drawn over the board camera for the user interface; the render pipeline's camera stack
    /// would give it, so whoever builds the scene sets it.
    eng::Camera* UICamera() const { return _uiCamera.Get(); }
    void SetUICamera(eng::Camera* camera) { _uiCamera = camera; }

    /// Measures the screen, places the camera at BASIC_POSITION and sets its size for the aspect.
    void Resolution();
    /// Where the aspect lies inside the band from min to max (0 at min, 1 at max; not clamped).
    float GetSize(float min, float max) const;
    /// The orthographic size of a screen aspect (width / height), unclamped to the camera's limits.
    static float SizeForAspect(float aspect);
    /// Animates the size to newSize (clamped to MinSize..MaxSize) over duration with actionEase.
    void SetSizeTween(float newSize, std::function<void()> onComplete = {});
    float GetCurrentCameraHeight() const;
    float GetCurrentCameraWidth() const;
    float CurrentScale() const { return _currentScale; }
    float ScreenAspect() const { return _screenAspect; }

    // Template settings.
    eng::Ease actionEase = eng::Ease::OutQuad;
    float duration = 0.5f;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    /// Completes the camera's running tweens; false (with the error) for a perspective camera.
    bool PrepareCamera();

    static inline eng::WeakRef<CameraResolution> _instance;
    eng::WeakRef<eng::Camera> _uiCamera;
    eng::WeakRef<eng::Camera> _camera;
    float _currentScale = BaseSize;
    float _screenAspect = 0;
};
