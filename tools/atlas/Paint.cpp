/*
 * Computes the colour of a fill at a point. At reduces the point to a position t along the
 * gradient, and Lookup blends the two stops around it, holding the end colours beyond the first
 * and last stop. Both rely on _stops being sorted and holding at least one entry, which the
 * default value and both factories ensure.
 */
#include "tools/atlas/Paint.h"

#include <algorithm>
#include <cmath>

namespace tools::atlas {
namespace {

float Hypot(float x, float y) {
    return std::sqrt(x * x + y * y);
}

} // namespace

Paint Paint::Solid(eng::Color color) {
    Paint p;
    p._stops = {{0, color}};
    return p;
}

Paint Paint::Gradient(Kind kind, std::vector<GradientStop> stops) {
    Paint p;
    p._kind = stops.size() < 2 ? Kind::Solid : kind;
    // The stable sort keeps stops at equal positions in the caller's order, so two stops at 0.5
    // make a hard colour change in the intended direction.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
    p._stops = stops.empty() ? std::vector<GradientStop>{{0, eng::Color::White()}} : std::move(stops);
    return p;
}

Paint& Paint::Angle(float degrees) {
    _angle = degrees;
    return *this;
}

Paint& Paint::Centre(eng::Vec2 relative) {
    _centre = relative;
    return *this;
}

Paint& Paint::Radius(float relative) {
    _radius = relative;
    return *this;
}

eng::Color Paint::Lookup(float t) const {
    if (t <= _stops.front().pos) return _stops.front().color;
    if (t >= _stops.back().pos) return _stops.back().color;
    for (size_t i = 1; i < _stops.size(); ++i) {
        if (t <= _stops[i].pos) {
            const GradientStop& a = _stops[i - 1];
            const GradientStop& b = _stops[i];
            float span = b.pos - a.pos;
            return eng::Color::Lerp(a.color, b.color, span > 0 ? (t - a.pos) / span : 1.0f);
        }
    }
    return _stops.back().color;
}

eng::Color Paint::At(float x, float y, const Box& box) const {
    switch (_kind) {
    case Kind::Solid:
        return _stops.front().color;
    case Kind::Linear: {
        // Project onto the direction; the box's extent along it maps to 0..1.
        float rad = _angle * eng::DEG2RAD;
        float dx = std::sin(rad), dy = std::cos(rad);
        float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f;
        // Half the box's extent along the direction. For a 100 x 50 box at 90 degrees it is 50, so
        // the left edge gives t = 0 and the right edge 1.
        float half = 0.5f * (std::fabs(dx) * box.w + std::fabs(dy) * box.h);
        float d = (x - cx) * dx + (y - cy) * dy;
        return Lookup(half > 0 ? 0.5f + 0.5f * d / half : 0.5f);
    }
    case Kind::Radial: {
        float cx = box.x + box.w * _centre.x, cy = box.y + box.h * _centre.y;
        // One radius serves both axes, so the rings stay circular in a box that is not square.
        float r = _radius * 0.5f * std::max(box.w, box.h);
        float d = Hypot(x - cx, y - cy);
        return Lookup(r > 0 ? d / r : 0);
    }
    case Kind::Conic: {
        float cx = box.x + box.w * _centre.x, cy = box.y + box.h * _centre.y;
        float a = std::atan2(x - cx, -(y - cy)); // 0 at the top, clockwise
        float t = a / (2 * eng::PI);
        // atan2 returns negative angles left of the centre: straight left is -0.25 and wraps to
        // 0.75. The first and last stops meet at the top, so differing colours show a seam there.
        return Lookup(t < 0 ? t + 1 : t);
    }
    }
    return _stops.front().color;
}

eng::Color Darken(eng::Color c, float amount) {
    // Darker shades also gain a little saturation, which reads as shade rather than dirt.
    float k = 1 - amount;
    float avg = (c.r + c.g + c.b) / 3;
    // Pushes channels away from their average before darkening, so greys gain no tint. With amount
    // 0.2, a channel of 0.8 over an average of 0.5 becomes 0.836 * 0.8 = 0.669.
    auto ch = [&](float v) { return std::clamp((v + (v - avg) * amount * 0.6f) * k, 0.0f, 1.0f); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

eng::Color Lighten(eng::Color c, float amount) {
    return eng::Color::Lerp(c, {1, 1, 1, c.a}, amount);
}

eng::Color WithAlpha(eng::Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

} // namespace tools::atlas
