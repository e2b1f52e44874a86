/*
 * Builds, combines and takes apart rotations held as quaternions. Euler goes through AngleAxis and
 * operator*, Rotate through operator* and Inverse, and EulerAngles turns the result of Euler back
 * into degrees. The formulas rely on unit length.
 */
#include "engine/base/Math.h"

namespace eng {

Quat Quat::Euler(Vec3 deg) {
    // Order z, x, y (roll, then pitch, then yaw), matching the usual game-engine convention.
    Quat qx = AngleAxis(deg.x, {1, 0, 0});
    Quat qy = AngleAxis(deg.y, {0, 1, 0});
    Quat qz = AngleAxis(deg.z, {0, 0, 1});
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    float len = axis.Length();
    // A zero axis has no direction, and normalising it would divide by zero.
    if (len == 0) return Identity();
    axis = axis / len;
    // A quaternion stores half the angle: 90 degrees about z gives (0, 0, 0.7071, 0.7071).
    float h = deg * DEG2RAD * 0.5f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

// The right operand acts first: (a * b).Rotate(v) matches a.Rotate(b.Rotate(v)).
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    Quat p{v.x, v.y, v.z, 0};
    Quat r = (*this) * p * Inverse();
    return {r.x, r.y, r.z};
}

static float Wrap360(float a) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): yaw * pitch * roll.
    float sinp = 2 * (w * x - y * z);
    float pitch;
    // Rounding can push sinp just past 1, where asin would give NaN.
    if (std::fabs(sinp) >= 1) pitch = std::copysign(PI / 2, sinp);
    else pitch = std::asin(sinp);
    float yaw = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float roll = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    return {Wrap360(pitch * RAD2DEG), Wrap360(yaw * RAD2DEG), Wrap360(roll * RAD2DEG)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations make sin(th) vanish as a divisor, so they are blended linearly and
    // renormalised.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

} // namespace eng
