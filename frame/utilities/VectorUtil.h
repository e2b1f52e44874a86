#pragma once
/// Control points for the curved flights of icons between two points, the pointer's world position and the
/// drawn size of an object.
#include "engine/base/Math.h"

namespace eng {
class GameObject;
}

class VectorUtil {
public:
    VectorUtil() = default;

    /// The midpoint of p1 and p2 moved sideways (perpendicular to p2 - p1 in the x-y plane) by half their
    /// distance times heightOffset, to the left of the direction when leftSide is true. Points closer than
    /// 0.00001 in x-y are not moved.
    static eng::Vec3 CalcMidCurvePoint(eng::Vec3 p1, eng::Vec3 p2, float heightOffset, bool leftSide);
    /// A point under the curve: a tenth of the mid point's x, 0.2 below p1, at z 0.
    static eng::Vec3 CalcBottomCurvePoint(eng::Vec3 p1, eng::Vec3 p2, float heightOffset, bool lefeSide);
    /// The pointer's screen position converted by the main camera at depth 0.
    static eng::Vec3 GetInputPos();
    /// The size of the union of the world bounds of the sprite renderers on the object and its active
    /// descendants; every axis minus infinity when there is none.
    static eng::Vec3 GetObjectSize(const eng::GameObject* object);
};
