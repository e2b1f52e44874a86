#pragma once
/// Coverage (0..1) over a rectangular region of a canvas: what a shape, stroke, glyph or shadow covers.
#include "tools/atlas/Image.h"
#include "tools/atlas/Shape.h"

#include <vector>

namespace tools::atlas {

class Mask {
public:
    Mask() = default;
    /// An empty mask over the region, clipped to a canvas of canvasW x canvasH.
    Mask(int x0, int y0, int width, int height, int canvasW, int canvasH);

    /// Anti-aliased coverage of the shape's area (one canvas pixel of soft edge).
    static Mask OfShape(const Shape& shape, int canvasW, int canvasH);
    /// The band of the given width just inside the shape's edge.
    static Mask OfInnerStroke(const Shape& shape, float width, int canvasW, int canvasH);
    /// The alpha of an image drawn into dest (bilinear), e.g. a glyph's silhouette for its shadow.
    static Mask OfImage(const Image& image, Box dest, int canvasW, int canvasH);

    int X0() const { return _x0; }
    int Y0() const { return _y0; }
    int Width() const { return _w; }
    int Height() const { return _h; }
    bool Empty() const { return _w <= 0 || _h <= 0; }
    /// Coverage at canvas pixel (x, y); 0 outside the region.
    float At(int x, int y) const;

    /// Per-pixel maximum of two masks (union).
    static Mask Union(const Mask& a, const Mask& b);
    /// Coverage multiplied by another mask's (clipping).
    void Clip(const Mask& clip);
    /// Gaussian-like blur (three box passes); sigma in canvas pixels.
    Mask Blurred(float sigma) const;
    /// The mask moved by whole canvas pixels.
    Mask Shifted(int dx, int dy) const;

private:
    float& Cell(int x, int y) { return _cov[size_t(y - _y0) * size_t(_w) + size_t(x - _x0)]; }

    int _x0 = 0, _y0 = 0, _w = 0, _h = 0;
    int _canvasW = 0, _canvasH = 0;
    std::vector<float> _cov;
};

} // namespace tools::atlas
