#pragma once
/// An orthographic camera on an object: size, background colour and depth, with the camera maths at the
/// object's position; the main camera and the list of enabled cameras.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"

namespace eng {

class Camera final : public Component {
public:
    static constexpr const char* MAIN_TAG = "MainCamera";

    /// Half the visible height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    /// Cameras draw in increasing depth.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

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
    mutable OrthoCamera _ortho;
};

} // namespace eng
