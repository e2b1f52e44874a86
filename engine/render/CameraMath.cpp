/*
 * Converts between world units and viewport pixels by one scale, PixelsPerUnit(), with the
 * camera's position at the viewport's centre.
 */
#include "engine/render/CameraMath.h"

namespace eng {

std::optional<Vec3> RayHitPlaneZ(const Ray& ray, float planeZ) {
    constexpr float PARALLEL = 1e-6f;
    if (std::fabs(ray.direction.z) < PARALLEL) return std::nullopt;
    float t = (planeZ - ray.origin.z) / ray.direction.z;
    if (t < 0) return std::nullopt;
    return ray.origin + ray.direction * t;
}

Vec3 OrthoCamera::WorldToScreen(Vec3 world) const {
    // With the default size of 5 and a viewport 1920 pixels high, the scale is 192 pixels per
    // unit.
    float ppu = PixelsPerUnit();
    return {(world.x - position.x) * ppu + viewportSize.x / 2,
            (world.y - position.y) * ppu + viewportSize.y / 2, world.z - position.z};
}

Vec3 OrthoCamera::ScreenToWorld(Vec3 screen) const {
    float ppu = PixelsPerUnit();
    // Without a positive scale each pixel maps to the camera's centre, which avoids dividing by
    // zero.
    if (ppu <= 0) return {position.x, position.y, position.z + screen.z};
    return {position.x + (screen.x - viewportSize.x / 2) / ppu,
            position.y + (screen.y - viewportSize.y / 2) / ppu, position.z + screen.z};
}

Ray OrthoCamera::ScreenPointToRay(Vec2 screen) const {
    return {ScreenToWorld({screen.x, screen.y, 0}), {0, 0, 1}};
}

} // namespace eng
