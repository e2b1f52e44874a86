#pragma once
/// A premultiplied floating-point RGBA picture: what sprites are painted into before they become PNG bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::atlas {

/// One premultiplied pixel (colour channels already multiplied by alpha).
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Pixel& At(int x, int y) { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }
    const Pixel& At(int x, int y) const { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }
    /// Bilinear sample at a continuous position (pixel centres at +0.5); transparent outside.
    Pixel Sample(float x, float y) const;

    /// Box-filters blocks of factor x factor pixels into one (the supersampling resolve).
    Image Downsample(int factor) const;
    /// Straight-alpha 8-bit RGBA bytes, row by row.
    std::vector<uint8_t> ToRgba8() const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Pixel> _pixels;
};

} // namespace tools::atlas
