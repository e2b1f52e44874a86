/*
 * Turns shape distances and image alpha into per-pixel coverage, then merges, clips, blurs or
 * moves it. The constructor cuts the requested region to the canvas, and the filling loops take
 * their bounds from what is left, because Cell does no range check. At reads 0 outside the region,
 * so masks with different regions can be combined. Coverage cut off at the canvas edge is not
 * stored, so a later shift cannot bring it back.
 */
#include "tools/atlas/Mask.h"

#include <algorithm>
#include <cmath>

namespace tools::atlas {
namespace {

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// One box pass of radius r along rows (horizontal) or columns, in place.
void BoxPass(std::vector<float>& v, int w, int h, int r, bool horizontal) {
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<float> line(static_cast<size_t>(len)), out(static_cast<size_t>(len));
    float inv = 1.0f / float(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i)
            line[size_t(i)] = horizontal ? v[size_t(l * w + i)] : v[size_t(i * w + l)];
        // Running sum over i - r to i + r, so the cost per sample does not grow with r. Samples
        // beyond the line count as 0 while the divisor stays 2r + 1, so coverage fades towards the
        // ends.
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < len) ? line[size_t(i)] : 0.0f;
        for (int i = 0; i < len; ++i) {
            out[size_t(i)] = sum * inv;
            int add = i + r + 1, sub = i - r;
            if (add < len) sum += line[size_t(add)];
            if (sub >= 0) sum -= line[size_t(sub)];
        }
        for (int i = 0; i < len; ++i) {
            if (horizontal)
                v[size_t(l * w + i)] = out[size_t(i)];
            else
                v[size_t(i * w + l)] = out[size_t(i)];
        }
    }
}

} // namespace

Mask::Mask(int x0, int y0, int width, int height, int canvasW, int canvasH)
    : _canvasW(canvasW), _canvasH(canvasH) {
    // Taken from the unclamped x0, so cutting the near side shortens the region too: x0 = -3 with
    // width 10 leaves pixels 0 to 6.
    int x1 = std::min(x0 + width, canvasW), y1 = std::min(y0 + height, canvasH);
    _x0 = std::max(x0, 0);
    _y0 = std::max(y0, 0);
    _w = std::max(0, x1 - _x0);
    _h = std::max(0, y1 - _y0);
    _cov.assign(size_t(_w) * size_t(_h), 0.0f);
}

Mask Mask::OfShape(const Shape& shape, int canvasW, int canvasH) {
    Box b = shape.Bounds();
    int x0 = int(std::floor(b.x)) - 2, y0 = int(std::floor(b.y)) - 2;
    // The 5 makes up for the 2 taken off the start and for floor, leaving room for the soft edge
    // on the far side.
    Mask m(x0, y0, int(std::ceil(b.w)) + 5, int(std::ceil(b.h)) + 5, canvasW, canvasH);
    for (int y = m._y0; y < m._y0 + m._h; ++y) {
        for (int x = m._x0; x < m._x0 + m._w; ++x)
            m.Cell(x, y) = Coverage(shape.Distance({x + 0.5f, y + 0.5f}));
    }
    return m;
}

Mask Mask::OfInnerStroke(const Shape& shape, float width, int canvasW, int canvasH) {
    Mask m = OfShape(shape, canvasW, canvasH);
    for (int y = m._y0; y < m._y0 + m._h; ++y) {
        for (int x = m._x0; x < m._x0 + m._w; ++x) {
            float d = shape.Distance({x + 0.5f, y + 0.5f});
            // Subtracts the coverage of the shape shrunk by width. With width 3, d = -1 gives 1 -
            // 0 and d = -5 gives 1 - 1.
            m.Cell(x, y) = std::max(0.0f, Coverage(d) - Coverage(d + width));
        }
    }
    return m;
}

Mask Mask::OfImage(const Image& image, Box dest, int canvasW, int canvasH) {
    Mask m(int(std::floor(dest.x)), int(std::floor(dest.y)), int(std::ceil(dest.w)) + 2,
           int(std::ceil(dest.h)) + 2, canvasW, canvasH);
    if (dest.w <= 0 || dest.h <= 0) return m;
    float sx = float(image.Width()) / dest.w, sy = float(image.Height()) / dest.h;
    for (int y = m._y0; y < m._y0 + m._h; ++y) {
        for (int x = m._x0; x < m._x0 + m._w; ++x) {
            m.Cell(x, y) = image.Sample((x + 0.5f - dest.x) * sx, (y + 0.5f - dest.y) * sy).a;
        }
    }
    return m;
}

float Mask::At(int x, int y) const {
    if (x < _x0 || y < _y0 || x >= _x0 + _w || y >= _y0 + _h) return 0;
    return _cov[size_t(y - _y0) * size_t(_w) + size_t(x - _x0)];
}

Mask Mask::Union(const Mask& a, const Mask& b) {
    // A default mask sits at 0, 0 and would stretch the joint region to that corner. The joint
    // mask takes a's canvas size, so both must share one canvas.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    int x0 = std::min(a._x0, b._x0), y0 = std::min(a._y0, b._y0);
    int x1 = std::max(a._x0 + a._w, b._x0 + b._w), y1 = std::max(a._y0 + a._h, b._y0 + b._h);
    Mask m(x0, y0, x1 - x0, y1 - y0, a._canvasW, a._canvasH);
    for (int y = m._y0; y < m._y0 + m._h; ++y) {
        for (int x = m._x0; x < m._x0 + m._w; ++x)
            m.Cell(x, y) = std::max(a.At(x, y), b.At(x, y));
    }
    return m;
}

void Mask::Clip(const Mask& clip) {
    for (int y = _y0; y < _y0 + _h; ++y) {
        for (int x = _x0; x < _x0 + _w; ++x)
            Cell(x, y) *= clip.At(x, y);
    }
}

Mask Mask::Blurred(float sigma) const {
    if (sigma <= 0.01f || Empty()) return *this;
    // Three box passes of width sqrt(4 sigma^2 + 1) approximate a Gaussian of that sigma.
    int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) * 0.5f)));
    // Three passes spread coverage by 3r pixels, plus one spare. Sigma 2 gives r = 2 and grow = 7.
    int grow = 3 * r + 1;
    Mask m(_x0 - grow, _y0 - grow, _w + 2 * grow, _h + 2 * grow, _canvasW, _canvasH);
    for (int y = _y0; y < _y0 + _h; ++y) {
        for (int x = _x0; x < _x0 + _w; ++x)
            m.Cell(x, y) = At(x, y);
    }
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(m._cov, m._w, m._h, r, true);
        BoxPass(m._cov, m._w, m._h, r, false);
    }
    return m;
}

Mask Mask::Shifted(int dx, int dy) const {
    Mask m(_x0 + dx, _y0 + dy, _w, _h, _canvasW, _canvasH);
    for (int y = m._y0; y < m._y0 + m._h; ++y) {
        for (int x = m._x0; x < m._x0 + m._w; ++x)
            m.Cell(x, y) = At(x - dx, y - dy);
    }
    return m;
}

} // namespace tools::atlas
