#pragma once
/// A 2D outline with a signed distance (negative inside): rounded boxes, ellipses, polygons and stroked
/// paths.
#include "engine/base/Math.h"
#include "tools/atlas/Paint.h"

#include <vector>

namespace tools::atlas {

class Shape {
public:
    enum class Kind { RoundRect, Ellipse, Polygon, Paths };

    static Shape RoundRect(Box box, float radius);
    static Shape Ellipse(eng::Vec2 centre, eng::Vec2 radii);
    /// A filled polygon with corners rounded by radius (the outline grows by it).
    static Shape Polygon(std::vector<eng::Vec2> points, float radius = 0);
    /// Stroked polylines of the given width with round caps and joins; closed paths return to their start.
    static Shape Paths(std::vector<std::vector<eng::Vec2>> paths, float width, bool closed);

    /// Signed distance in the shape's units: < 0 inside, 0 on the edge.
    float Distance(eng::Vec2 p) const;
    /// Bounding box of the area (without anti-aliasing margin).
    Box Bounds() const;
    /// Whether the shape has an inside that a stroke can follow (paths are already strokes).
    bool HasInterior() const { return _kind != Kind::Paths; }
    /// The shape grown outwards by the distance (an outline drawn behind it).
    Shape Grown(float by) const;
    /// The same shape with every coordinate multiplied (native sprite pixels to canvas pixels).
    Shape Scaled(float factor) const;

private:
    Kind _kind = Kind::RoundRect;
    Box _box;
    float _radius = 0;
    eng::Vec2 _centre, _radii;
    std::vector<std::vector<eng::Vec2>> _paths; // one ring for a polygon
    float _width = 0;
    bool _closed = false;
};

} // namespace tools::atlas
