/*
 * Paints masks and images onto a scaled pixel buffer. Fill and DrawImage both reduce their input
 * to a premultiplied pixel and pass it to Blend, so later calls cover earlier ones.
 */
#include "tools/atlas/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tools::atlas {

Canvas::Canvas(int nativeWidth, int nativeHeight, int scale)
    : _scale(std::max(1, scale)), _image(nativeWidth * _scale, nativeHeight * _scale) {}

// Source-over for premultiplied colours: half-transparent red (0.5, 0, 0, 0.5) over opaque blue
// gives (0.5, 0, 0.5, 1). Passing unmultiplied colour would come out too bright.
void Canvas::Blend(int x, int y, Pixel src) {
    Pixel& d = _image.At(x, y);
    float k = 1 - src.a;
    d = {src.r + d.r * k, src.g + d.g * k, src.b + d.b * k, src.a + d.a * k};
}

void Canvas::Fill(const Mask& mask, const Paint& paint, const Box& paintBox, float opacity) {
    for (int y = mask.Y0(); y < mask.Y0() + mask.Height(); ++y) {
        for (int x = mask.X0(); x < mask.X0() + mask.Width(); ++x) {
            float cov = mask.At(x, y) * opacity;
            if (cov <= 0) continue;
            eng::Color c = paint.At(x + 0.5f, y + 0.5f, paintBox);
            float a = std::clamp(c.a * cov, 0.0f, 1.0f);
            // Paint colours are not premultiplied, so the colour is multiplied by the final alpha
            // here.
            Blend(x, y, {c.r * a, c.g * a, c.b * a, a});
        }
    }
}

void Canvas::DrawImage(const Image& image, Box dest, float opacity, const Mask* clip) {
    if (dest.w <= 0 || dest.h <= 0 || image.Width() == 0) return;
    // Halve the source until one step of bilinear sampling covers at most two source pixels.
    const Image* src = &image;
    Image reduced;
    while (float(src->Width()) >= dest.w * 2.5f && src->Width() >= 4 && src->Height() >= 4) {
        // For a 400-pixel-wide source and a 100-pixel dest, one pass gives 200, which is below 250
        // and ends the loop with sx = 2.
        reduced = src->Downsample(2);
        src = &reduced;
    }
    float sx = float(src->Width()) / dest.w, sy = float(src->Height()) / dest.h;
    int x0 = std::max(0, int(std::floor(dest.x))), y0 = std::max(0, int(std::floor(dest.y)));
    int x1 = std::min(Width(), int(std::ceil(dest.x + dest.w)) + 1);
    int y1 = std::min(Height(), int(std::ceil(dest.y + dest.h)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Pixel p = src->Sample((x + 0.5f - dest.x) * sx, (y + 0.5f - dest.y) * sy);
            float k = opacity * (clip ? clip->At(x, y) : 1.0f);
            if (p.a <= 0 || k <= 0) continue;
            // Image pixels are already premultiplied, so k scales all four channels alike.
            Blend(x, y, {p.r * k, p.g * k, p.b * k, p.a * k});
        }
    }
}

} // namespace tools::atlas
