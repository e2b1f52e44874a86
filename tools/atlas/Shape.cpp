/*
 * Describes outlines by signed distance, which callers can turn into soft-edged coverage. The
 * factories fill just the fields their kind uses, and Distance, Bounds and Grown switch on that
 * kind, so a new kind needs a case in all three. Rounding, stroke width and growth all work by
 * subtracting an amount from a distance to simpler geometry.
 */
#include "tools/atlas/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools::atlas {
namespace {

float Dot(eng::Vec2 a, eng::Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Plain square root: the library's overflow-safe hypot is several times slower and not needed here.
float Hypot(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float SegmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Length();
}

// Exact signed distance to a simple polygon (even-odd inside test).
float PolygonDistance(eng::Vec2 p, const std::vector<eng::Vec2>& v) {
    size_t n = v.size();
    // Fewer than three points enclose no area, so the result is a huge distance that stays outside
    // whatever the radius.
    if (n < 3) return std::numeric_limits<float>::max();
    // d holds the squared distance to the nearest edge so far, which leaves a single square root
    // for the end.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        eng::Vec2 e = v[j] - v[i];
        eng::Vec2 w = p - v[i];
        float len2 = Dot(e, e);
        float h = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
        eng::Vec2 b = w - e * h;
        d = std::min(d, Dot(b, b));
        // Flips the sign when the edge crosses a ray running right from p. Pairing >= with <
        // counts a vertex level with p once where the outline passes through. In a 4 x 4 square at
        // the origin, p = (1, 2) crosses just the right edge, giving -1.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

} // namespace

Shape Shape::RoundRect(Box box, float radius) {
    Shape s;
    s._kind = Kind::RoundRect;
    s._box = box;
    // Past half the shorter side the corner arcs would overlap, so a 10 x 4 box asked for radius 5
    // gets 2. The box sides must not be negative, or the clamp's limits would be reversed.
    s._radius = std::clamp(radius, 0.0f, 0.5f * std::min(box.w, box.h));
    return s;
}

Shape Shape::Ellipse(eng::Vec2 centre, eng::Vec2 radii) {
    Shape s;
    s._kind = Kind::Ellipse;
    s._centre = centre;
    s._radii = radii;
    return s;
}

Shape Shape::Polygon(std::vector<eng::Vec2> points, float radius) {
    Shape s;
    s._kind = Kind::Polygon;
    s._paths = {std::move(points)};
    s._radius = radius;
    return s;
}

Shape Shape::Paths(std::vector<std::vector<eng::Vec2>> paths, float width, bool closed) {
    Shape s;
    s._kind = Kind::Paths;
    s._paths = std::move(paths);
    s._width = width;
    s._closed = closed;
    return s;
}

float Shape::Distance(eng::Vec2 p) const {
    switch (_kind) {
    case Kind::RoundRect: {
        float cx = _box.x + _box.w * 0.5f, cy = _box.y + _box.h * 0.5f;
        // qx and qy measure from the box shrunk by the radius; subtracting the radius at the end
        // restores the size and rounds the corners. In a 10 x 6 box with radius 2, the centre
        // gives qx = -3, qy = -1 and so -1 - 2 = -3.
        float qx = std::fabs(p.x - cx) - (_box.w * 0.5f - _radius);
        float qy = std::fabs(p.y - cy) - (_box.h * 0.5f - _radius);
        float outside = Hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - _radius;
    }
    case Kind::Ellipse: {
        if (std::fabs(_radii.x - _radii.y) < 1e-4f) return (p - _centre).Length() - _radii.x;
        // Distance estimate good to a fraction of a pixel near the edge, which is all anti-aliasing needs.
        eng::Vec2 q = p - _centre;
        float k0 = Hypot(q.x / _radii.x, q.y / _radii.y);
        float k1 = Hypot(q.x / (_radii.x * _radii.x), q.y / (_radii.y * _radii.y));
        // k1 is 0 at the centre, where the division below would fail; the smaller radius is the
        // true depth there.
        if (k1 < 1e-6f) return -std::min(_radii.x, _radii.y);
        return k0 * (k0 - 1) / k1;
    }
    case Kind::Polygon:
        return PolygonDistance(p, _paths.front()) - _radius;
    case Kind::Paths: {
        float d = std::numeric_limits<float>::max();
        for (const auto& path : _paths) {
            for (size_t i = 1; i < path.size(); ++i)
                d = std::min(d, SegmentDistance(p, path[i - 1], path[i]));
            // With two points the closing segment would repeat the first one, so closing starts at
            // three.
            if (_closed && path.size() > 2) d = std::min(d, SegmentDistance(p, path.back(), path.front()));
            // A lone point has no segment and becomes a round dot of diameter _width.
            if (path.size() == 1) d = std::min(d, (p - path.front()).Length());
        }
        return d - _width * 0.5f;
    }
    }
    return std::numeric_limits<float>::max();
}

Box Shape::Bounds() const {
    switch (_kind) {
    case Kind::RoundRect:
        return _box;
    case Kind::Ellipse:
        return {_centre.x - _radii.x, _centre.y - _radii.y, _radii.x * 2, _radii.y * 2};
    case Kind::Polygon:
    case Kind::Paths: {
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const auto& path : _paths) {
            for (eng::Vec2 v : path) {
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
        }
        // The limits are still reversed when there were no points at all.
        if (x0 > x1) return {};
        float grow = _kind == Kind::Paths ? _width * 0.5f : _radius;
        return {x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow};
    }
    }
    return {};
}

Shape Shape::Grown(float by) const {
    Shape s = *this;
    switch (_kind) {
    case Kind::RoundRect:
        s._box = {_box.x - by, _box.y - by, _box.w + 2 * by, _box.h + 2 * by};
        // Growing box and radius together keeps the corner centres in place, so Distance drops by
        // exactly by. Square corners become rounded.
        s._radius = _radius + by;
        break;
    case Kind::Ellipse:
        s._radii = {_radii.x + by, _radii.y + by};
        break;
    case Kind::Polygon:
        s._radius = _radius + by;
        break;
    case Kind::Paths:
        // Distance uses half the width, so growing each side by the amount takes twice as much.
        s._width = _width + 2 * by;
        break;
    }
    return s;
}

Shape Shape::Scaled(float factor) const {
    Shape s = *this;
    // Scales about the origin, including fields this kind does not use. Order matters with Grown:
    // growing by 2 and then scaling by 3 adds 6 canvas pixels, the reverse order 2.
    s._box = {_box.x * factor, _box.y * factor, _box.w * factor, _box.h * factor};
    s._radius = _radius * factor;
    s._centre = _centre * factor;
    s._radii = _radii * factor;
    s._width = _width * factor;
    for (auto& path : s._paths) {
        for (eng::Vec2& v : path)
            v = v * factor;
    }
    return s;
}

} // namespace tools::atlas
