#include "frame/utilities/VectorUtil.h"

eng::Vec3 VectorUtil::CalcMidCurvePoint(eng::Vec3 p1, eng::Vec3 p2, float heightOffset, bool leftSide) {
    eng::Vec2 d{p2.x - p1.x, p2.y - p1.y};
    float length = d.Length();
    eng::Vec3 normal = length > 0.00001f ? eng::Vec3(-d.y / length, d.x / length, 0) : eng::Vec3();
    float height = eng::Vec3::Distance(p1, p2) * 0.5f * heightOffset;
    eng::Vec3 mid = (p1 + p2) * 0.5f;
    return leftSide ? mid + normal * height : mid - normal * height;
}

eng::Vec3 VectorUtil::CalcBottomCurvePoint(eng::Vec3 p1, eng::Vec3 p2, float heightOffset, bool lefeSide) {
    eng::Vec3 mid = CalcMidCurvePoint(p1, p2, heightOffset, lefeSide);
    return {mid.x * 0.1f, p1.y - 0.2f, 0};
}
