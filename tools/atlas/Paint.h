#pragma once
/// How a filled area is coloured: one colour or a linear, radial or conic gradient over the shape's box.
#include "engine/base/Math.h"

#include <vector>

namespace tools::atlas {

/// A box in canvas pixels (x, y = top-left corner, y down).
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

struct GradientStop {
    float pos = 0;
    eng::Color color;
};

class Paint {
public:
    enum class Kind { Solid, Linear, Radial, Conic };

    Paint() = default;
    static Paint Solid(eng::Color color);
    static Paint Gradient(Kind kind, std::vector<GradientStop> stops);

    /// Linear: direction in degrees, 0 = top to bottom, 90 = left to right.
    Paint& Angle(float degrees);
    /// Radial and conic: centre relative to the box (0..1) and radial extent relative to half the box's
    /// larger side.
    Paint& Centre(eng::Vec2 relative);
    Paint& Radius(float relative);

    /// Straight-alpha colour at a canvas position, the gradient spread over box.
    eng::Color At(float x, float y, const Box& box) const;

private:
    eng::Color Lookup(float t) const;

    Kind _kind = Kind::Solid;
    std::vector<GradientStop> _stops{{0, eng::Color::White()}};
    float _angle = 0;
    eng::Vec2 _centre{0.5f, 0.5f};
    float _radius = 1;
};

/// Colour helpers for the tile and shape recipes.
eng::Color Darken(eng::Color c, float amount);
eng::Color Lighten(eng::Color c, float amount);
eng::Color WithAlpha(eng::Color c, float alpha);

} // namespace tools::atlas
