#pragma once
/// A supersampled drawing surface for one sprite: masks filled with paints, images drawn into boxes.
#include "tools/atlas/Image.h"
#include "tools/atlas/Mask.h"
#include "tools/atlas/Paint.h"

namespace tools::atlas {

class Canvas {
public:
    /// A canvas for a native width x height sprite, drawn at scale times the resolution.
    Canvas(int nativeWidth, int nativeHeight, int scale);

    int Width() const { return _image.Width(); }
    int Height() const { return _image.Height(); }
    int Scale() const { return _scale; }

    /// Source-over of the paint through the mask; the gradient spans paintBox.
    void Fill(const Mask& mask, const Paint& paint, const Box& paintBox, float opacity);
    /// Source-over of an image resampled into dest (canvas pixels), optionally clipped.
    void DrawImage(const Image& image, Box dest, float opacity, const Mask* clip);
    /// The sprite at native resolution.
    Image Resolve() const { return _image.Downsample(_scale); }

private:
    void Blend(int x, int y, Pixel src);

    int _scale;
    Image _image;
};

} // namespace tools::atlas
