/*
 * Checks the conversion between world units and screen pixels in OrthoCamera, and the intersection
 * of rays with planes of constant z. A screen point carries its distance in front of the camera as
 * z, which is what lets ScreenToWorld undo WorldToScreen.
 */
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The orthographic size is half the visible height: 1920 pixels over 2 * 16 units give 60 pixels
// per unit, and half the width is 16 * 0.5625 = 9 units.
OrthoCamera BoardCamera() {
    OrthoCamera cam;
    cam.position = {0, 1, -10};
    cam.orthographicSize = 16;
    cam.viewportSize = {1080, 1920};
    return cam;
}

TEST(CameraMath, WorldToScreen) {
    OrthoCamera cam = BoardCamera();
    EXPECT_NEAR(cam.Aspect(), 0.5625f, 1e-6f);
    EXPECT_EQ(cam.PixelsPerUnit(), 60);
    EXPECT_EQ(cam.HalfExtents(), Vec2(9, 16));
    ExpectNear(cam.WorldToScreen({0, 1, 0}), {540, 960, 10});
    // 9 units right of and 16 above the camera is the top-right corner; the depth is 0 - (-10) =
    // 10.
    ExpectNear(cam.WorldToScreen({9, 17, 0}), {1080, 1920, 10});
    ExpectNear(cam.WorldToScreen({-9, -15, -5}), {0, 0, 5});
    // Behind the camera the depth is negative.
    EXPECT_LT(cam.WorldToScreen({0, 0, -20}).z, 0);
}

TEST(CameraMath, ScreenToWorldRoundTrips) {
    OrthoCamera cam = BoardCamera();
    cam.position = {2.5f, -3, -10};
    // The last point lies far outside the view, so the conversion must not clamp to the screen.
    const Vec3 points[] = {{0, 0, 0}, {3.25f, -7.5f, 10}, {-8, 14, 4.5f}, {100, -100, 0.25f}};
    for (Vec3 p : points)
        ExpectNear(cam.ScreenToWorld(cam.WorldToScreen(p)), p);
    ExpectNear(cam.ScreenToWorld({540, 960, 10}), {2.5f, -3, 0});
    ExpectNear(cam.ScreenToWorld({0, 0, 15}), {2.5f - 9, -3 - 16, 5});
}

TEST(CameraMath, ScreenRays) {
    OrthoCamera cam = BoardCamera();
    Ray ray = cam.ScreenPointToRay({1080, 0});
    ExpectNear(ray.origin, {9, -15, -10});
    ExpectNear(ray.direction, {0, 0, 1});

    struct Case {
        const char* name;
        Ray ray;
        float planeZ;
        bool hits;
        Vec3 at;
    };
    // The hit lies at t = (planeZ - origin.z) / direction.z. The slanted ray gets t = 4 / 2 = 2
    // and so (2, 4, 4); t = 0 still counts as a hit, while a negative t or a direction without z
    // does not.
    const Case cases[] = {
        {"board plane", ray, 0, true, {9, -15, 0}},
        {"plane at the camera", ray, -10, true, {9, -15, -10}},
        {"plane behind the camera", ray, -20, false, {}},
        {"parallel", {{0, 0, 0}, {1, 0, 0}}, 5, false, {}},
        {"slanted", {{0, 0, 0}, {1, 2, 2}}, 4, true, {2, 4, 4}},
        {"looking back", {{0, 0, 0}, {0, 0, -1}}, -3, true, {0, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = RayHitPlaneZ(c.ray, c.planeZ);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (hit) ExpectNear(*hit, c.at);
    }
}

TEST(CameraMath, DegenerateCameraDoesNotDivideByZero) {
    OrthoCamera cam;
    cam.orthographicSize = 0;
    cam.viewportSize = {0, 0};
    EXPECT_EQ(cam.Aspect(), 1);
    EXPECT_EQ(cam.PixelsPerUnit(), 0);
    // With 0 pixels per unit the screen offset vanishes and only the depth counts: the default
    // camera's z of -10 plus 3 gives -7.
    ExpectNear(cam.ScreenToWorld({5, 5, 3}), {0, 0, -7});
}

} // namespace
} // namespace eng
