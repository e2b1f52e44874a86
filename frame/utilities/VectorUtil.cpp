/*
 * Computes curve control points, the pointer's world position and an object's drawn extent. The
 * bottom curve point builds on the mid curve point, so changing the latter's offset also moves the
 * former sideways.
 */
#include "frame/utilities/VectorUtil.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/utilities/Extensions.h"

eng::Vec3 VectorUtil::CalcMidCurvePoint(eng::Vec3 p1, eng::Vec3 p2, float heightOffset, bool leftSide) {
    eng::Vec2 d{p2.x - p1.x, p2.y - p1.y};
    float length = d.Length();
    // The direction turned a quarter left and scaled to length 1; the threshold avoids dividing by
    // zero for coinciding points.
    eng::Vec3 normal = length > 0.00001f ? eng::Vec3(-d.y / length, d.x / length, 0) : eng::Vec3();
    // For (0,0) to (4,0) with heightOffset 0.5 the height is 4 * 0.5 * 0.5 = 1, so the left point
    // is (2,1) and the right one (2,-1).
    float height = eng::Vec3::Distance(p1, p2) * 0.5f * heightOffset;
    eng::Vec3 mid = (p1 + p2) * 0.5f;
    return leftSide ? mid + normal * height : mid - normal * height;
}

eng::Vec3 VectorUtil::CalcBottomCurvePoint(eng::Vec3 p1, eng::Vec3 p2, float heightOffset, bool lefeSide) {
    eng::Vec3 mid = CalcMidCurvePoint(p1, p2, heightOffset, lefeSide);
    return {mid.x * 0.1f, p1.y - 0.2f, 0};
}

eng::Vec3 VectorUtil::GetInputPos() {
    return Extensions::ToWorldPosition(eng::Input::PointerPosition(), 0);
}

eng::Vec3 VectorUtil::GetObjectSize(const eng::GameObject* object) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first renderer set both corners; min.x still above max.x
    // afterwards means none was found.
    eng::Vec3 min{INF, INF, INF}, max{-INF, -INF, -INF};
    for (const eng::SpriteRenderer* renderer : object->GetComponentsInChildren<eng::SpriteRenderer>()) {
        const eng::Rect bounds = renderer->Bounds();
        const float z = renderer->GetTransform().Position().z;
        min = {std::min(min.x, bounds.x), std::min(min.y, bounds.y), std::min(min.z, z)};
        max = {std::max(max.x, bounds.XMax()), std::max(max.y, bounds.YMax()), std::max(max.z, z)};
    }
    if (min.x > max.x) return {-INF, -INF, -INF};
    return max - min;
}
