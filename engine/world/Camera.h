#pragma once
/// An orthographic camera on an object: size, background colour and depth, with the camera maths at the
/// object's position; the main camera, the list of enabled cameras, and the overlay cameras stacked on a base
/// camera.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Redraw.h"
#include "engine/render/CameraMath.h"

namespace eng {

class Camera final : public Component {
public:
    static constexpr const char* MAIN_TAG = "MainCamera";

    /// Half the visible height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) {
        _orthographicSize = size;
        Redraw::Mark();
    }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) {
        _backgroundColor = color;
        Redraw::Mark();
    }
    /// Cameras draw in increasing depth.
    float Depth() const { return _depth; }
    void SetDepth(float depth) {
        _depth = depth;
        Redraw::Mark();
    }
    /// Stored only: the maths is orthographic, so code needing an orthographic camera refuses one marked
    /// perspective.
    bool IsPerspective() const { return _ortho.perspective; }
    void SetPerspective(bool on) {
        _ortho.perspective = on;
        Redraw::Mark();
    }

    /// Overlay cameras stacked on this base camera, drawn after it in this order.
    void AddToStack(Camera* overlay);
    void RemoveFromStack(Camera* overlay);
    /// The stacked cameras that still exist, in order.
    std::vector<Camera*> Stack() const;
    /// The first stacked camera that still exists, or null.
    Camera* FirstStacked() const;

    /// The maths at the object's current world position and the screen size.
    const OrthoCamera& Ortho() const;
    Vec3 WorldToScreenPoint(Vec3 world) const { return Ortho().WorldToScreen(world); }
    /// screen.z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return Ortho().ScreenToWorld(screen); }
    Ray ScreenPointToRay(Vec2 screen) const { return Ortho().ScreenPointToRay(screen); }

    /// The first enabled camera tagged "MainCamera", else null.
    static Camera* Main();
    /// Enabled cameras on active objects by depth (ties in enable order).
    static std::vector<Camera*> AllCameras();
    /// The output size in pixels every camera projects to (the frame loop keeps it current).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    float _orthographicSize = 5;
    Color _backgroundColor = Color::Black();
    float _depth = 0;
    std::vector<WeakRef<Camera>> _stack;
    mutable OrthoCamera _ortho;
};

} // namespace eng
