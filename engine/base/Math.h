/*
 * Gives plain float structs with component-wise arithmetic, mostly inline and constexpr, so they
 * are passed and returned by value. Distance builds on subtraction and Length in both vector
 * types, and Vec3 accepts a Vec2 so flat positions mix with 3D ones. Only the larger quaternion
 * operations are defined out of line. Equality is exact for the structs; Approximately is the
 * tolerant comparison, for single floats.
 */
#pragma once
/// Small value types for positions, colours, rectangles and rotations.
#include <algorithm>
#include <cmath>

namespace eng {

constexpr float PI = 3.14159265358979f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    // Multiplies per component, unlike operator*, which takes one factor for both.
    constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: 0 gives a, 1 gives b up to rounding, and values outside 0..1 extrapolate.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected; z is then 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

/// Colour with float channels in 0..1.
struct Color {
    // A default colour is opaque white, which leaves another colour unchanged when multiplied with
    // it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Tints per channel, alpha included: two colours with alpha 0.5 give 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Blends the channels as stored, without premultiplying alpha, and leaves t unclamped.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// From 0xRRGGBB or 0xRRGGBBAA text-style hex values.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black, which differs from the default constructor's opaque white.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// Axis-aligned rectangle: origin at its lower-left corner, y up.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr float XMax() const { return x + w; }
    constexpr float YMax() const { return y + h; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr Vec2 Size() const { return {w, h}; }
    // All four edges count as inside, so a point on the shared edge of two adjacent rectangles is
    // in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool operator==(const Rect&) const = default;
    /// Intersection; empty (w or h 0) when they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b) {
        // The overlap runs from the larger minimum to the smaller maximum: (0, 0, 10, 10) and (5,
        // 5, 10, 10) give (5, 5, 5, 5).
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        // Rectangles that merely touch count as not overlapping, and the early return keeps
        // negative sizes out of the result.
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

/// Unit quaternion rotation.
struct Quat {
    // The defaults form the identity rotation; a w of 0 here would make a default Quat a zero
    // quaternion, which is no rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components, so q and -q are unequal although they rotate alike.
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    /// From Euler degrees, applied z, then x, then y.
    static Quat Euler(Vec3 deg);
    // The axis may have any length because it is normalised first; a zero axis gives the identity.
    static Quat AngleAxis(float deg, Vec3 axis);
    /// Euler degrees in 0..360 per axis.
    Vec3 EulerAngles() const;
    Quat operator*(const Quat& o) const;
    // Computes q * v * inverse(q) with v as a quaternion whose w is 0.
    Vec3 Rotate(Vec3 v) const;
    // This is the conjugate, which equals the inverse only at unit length; otherwise Rotate would
    // also scale the vector by the squared length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // t is not clamped here.
    static Quat Slerp(Quat a, Quat b, float t);
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Undoes Lerp: a = 10, b = 20, v = 15 gives 0.5. Equal ends give 0 instead of dividing by zero,
// and v outside the ends gives a result outside 0..1.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
// The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match (tolerance
// 0.001). The tiny second bound keeps 0 equal to 0, since the comparison is strict. Against zero
// the test is therefore almost exact.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8);
}
/// Rounds half to even, as the reference platform's Math.Round does.
inline int RoundToInt(float v) { return int(std::nearbyint(v)); }

} // namespace eng
