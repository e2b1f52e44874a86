#pragma once
/// Orthographic camera maths: world <-> screen pixels (origin bottom-left, y up), screen rays and their hits.
#include "engine/base/Math.h"

#include <optional>

namespace eng {

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

/// Where a ray meets the plane z = planeZ; none when the ray runs parallel to it or the plane is behind.
std::optional<Vec3> RayHitPlaneZ(const Ray& ray, float planeZ);

/// A camera looking along +z (smaller z is nearer), centred on its position.
struct OrthoCamera {
    Vec3 position{0, 0, -10};
    /// Half the visible height in world units.
    float orthographicSize = 5;
    /// Pixels.
    Vec2 viewportSize{1080, 1920};
    /// Stored only: the maths below is orthographic, so callers that need one refuse a perspective camera.
    bool perspective = false;

    float Aspect() const { return viewportSize.y > 0 ? viewportSize.x / viewportSize.y : 1.0f; }
    float PixelsPerUnit() const {
        return orthographicSize > 0 ? viewportSize.y / (2 * orthographicSize) : 0.0f;
    }
    /// Half the visible width and height in world units.
    Vec2 HalfExtents() const { return {orthographicSize * Aspect(), orthographicSize}; }

    /// Pixels in x, y; z is the distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    /// screen.z is the distance in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// From the camera plane through the screen point, along +z.
    Ray ScreenPointToRay(Vec2 screen) const;
};

} // namespace eng
