#pragma once
/// The design resolution every screen-space canvas scales from, and the game camera.
#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/world/Camera.h"
#include "frame/managers/CoreManager.h"

namespace eng {
class Canvas;
}

class ScreenManager final : public CoreManager {
public:
    /// Where the board-camera fitter's camera comes from (null or a source giving null: no fitter).
    using FitterCameraSource = std::function<eng::Camera*()>;

    /// First call only: target frame rate 60 and the fitter's camera, else the scene's main camera.
    bool Initialize() override;
    /// Forgets the stored camera.
    void Clear() override;
    /// Stores the fitter's camera when no live camera is stored and a fitter exists; otherwise nothing.
    void SetCamera();

    /// Always 1080 x 1920, whatever the device.
    static eng::Vec2 ReferenceResolution() { return {1080, 1920}; }
    /// The stored camera while it lives, otherwise the scene's main camera.
    eng::Camera* Camera() const;

    /// The canvas draws through camera while that camera lives (nothing once it is gone).
    static void SetCanvasCamera(eng::Canvas& canvas, eng::Camera* camera);
    /// The canvas draws in screen-camera mode through the game camera: Main's stored one, else the scene's
    /// main camera.
    static void DrawOnScreenCamera(eng::Canvas& canvas);

    /// The board-camera fitter registers its camera here when it wakes.
    static void SetFitterCameraSource(FitterCameraSource source);

private:
    static eng::Camera* FitterCamera();

    eng::WeakRef<eng::Camera> _camera;
};
