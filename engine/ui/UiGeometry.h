#pragma once
/// Small geometry helpers for UI code: per-axis access to vectors and projecting UI world points to the
/// screen.
#include <array>
#include <optional>

#include "engine/base/Math.h"
#include "engine/render/CameraMath.h"

namespace eng {

inline float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

/// Screen pixels of a UI world point: overlay canvases (no camera) live in screen pixels already.
inline Vec2 UiWorldToScreen(Vec3 world, const OrthoCamera* camera) {
    return camera ? camera->WorldToScreen(world).XY() : world.XY();
}

/// The ray through a screen point: straight along +z for overlay canvases, else the camera's ray.
inline Ray UiScreenRay(Vec2 screen, const OrthoCamera* camera) {
    return camera ? camera->ScreenPointToRay(screen) : Ray{{screen.x, screen.y, 0}, {0, 0, 1}};
}

/// Where a ray meets the plane through point with this normal. Overlay rays are lines (either side counts);
/// camera rays only hit in front of the camera.
inline std::optional<Vec3> RayHitPlane(const Ray& ray, Vec3 point, Vec3 normal, bool line) {
    float denom = ray.direction.x * normal.x + ray.direction.y * normal.y + ray.direction.z * normal.z;
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    Vec3 d = point - ray.origin;
    float t = (d.x * normal.x + d.y * normal.y + d.z * normal.z) / denom;
    if (!line && t < 0) return std::nullopt;
    return ray.origin + ray.direction * t;
}

/// Axis-aligned bounds of four screen points.
inline Rect BoundsOf(const std::array<Vec2, 4>& points) {
    Vec2 lo = points[0], hi = points[0];
    for (const Vec2& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace eng
