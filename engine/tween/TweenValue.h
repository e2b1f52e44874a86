#pragma once
/// Storage for the values a tween animates (numbers, vectors, colours, rotations) and their conversions.
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/base/Math.h"

namespace eng {

enum class TweenValueKind : uint8_t { None, Float, Int64, Vec2, Vec3, Color, Quat };

/// Up to four components in double precision; unused components stay 0.
struct TweenValue {
    double v[4]{};
};

/// Maps a value type to its kind and to and from TweenValue. Integers of any width animate as int64.
template <class T, class = void> struct TweenTraits;

template <> struct TweenTraits<float> {
    using Stored = float;
    static constexpr TweenValueKind KIND = TweenValueKind::Float;
    static constexpr int COMPONENTS = 1;
    static TweenValue Pack(float x) { return {{x, 0, 0, 0}}; }
    static float Unpack(const TweenValue& t) { return float(t.v[0]); }
};

template <> struct TweenTraits<int64_t> {
    using Stored = int64_t;
    static constexpr TweenValueKind KIND = TweenValueKind::Int64;
    static constexpr int COMPONENTS = 1;
    static TweenValue Pack(int64_t x) { return {{double(x), 0, 0, 0}}; }
    /// Rounds to the nearest integer, halves away from zero.
    static int64_t Unpack(const TweenValue& t) { return int64_t(std::llround(t.v[0])); }
};

template <> struct TweenTraits<Vec2> {
    using Stored = Vec2;
    static constexpr TweenValueKind KIND = TweenValueKind::Vec2;
    static constexpr int COMPONENTS = 2;
    static TweenValue Pack(Vec2 x) { return {{x.x, x.y, 0, 0}}; }
    static Vec2 Unpack(const TweenValue& t) { return {float(t.v[0]), float(t.v[1])}; }
};

template <> struct TweenTraits<Vec3> {
    using Stored = Vec3;
    static constexpr TweenValueKind KIND = TweenValueKind::Vec3;
    static constexpr int COMPONENTS = 3;
    static TweenValue Pack(Vec3 x) { return {{x.x, x.y, x.z, 0}}; }
    static Vec3 Unpack(const TweenValue& t) { return {float(t.v[0]), float(t.v[1]), float(t.v[2])}; }
};

template <> struct TweenTraits<Color> {
    using Stored = Color;
    static constexpr TweenValueKind KIND = TweenValueKind::Color;
    static constexpr int COMPONENTS = 4;
    static TweenValue Pack(Color x) { return {{x.r, x.g, x.b, x.a}}; }
    static Color Unpack(const TweenValue& t) {
        return {float(t.v[0]), float(t.v[1]), float(t.v[2]), float(t.v[3])};
    }
};

template <> struct TweenTraits<Quat> {
    using Stored = Quat;
    static constexpr TweenValueKind KIND = TweenValueKind::Quat;
    static constexpr int COMPONENTS = 4;
    static TweenValue Pack(Quat x) { return {{x.x, x.y, x.z, x.w}}; }
    static Quat Unpack(const TweenValue& t) {
        return {float(t.v[0]), float(t.v[1]), float(t.v[2]), float(t.v[3])};
    }
};

/// Doubles animate in float precision.
template <> struct TweenTraits<double> : TweenTraits<float> {};

template <class T>
struct TweenTraits<
    T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, int64_t> && !std::is_same_v<T, bool>>>
    : TweenTraits<int64_t> {};

} // namespace eng
