/*
 * Samples, shrinks and exports premultiplied float pictures. Sample and Downsample can use plain
 * weighted sums because colour is already multiplied by alpha, so a transparent pixel adds no
 * colour of its own. ToRgba8 divides the alpha out again and then runs BleedColour, which needs
 * the finished straight-alpha bytes.
 */
#include "tools/atlas/Image.h"

#include <algorithm>
#include <cmath>

namespace tools::atlas {
namespace {

// Transparent pixels take the average colour of their opaque neighbours, so linear filtering at sprite edges
// blends towards the sprite's own colour rather than towards black.
void BleedColour(std::vector<uint8_t>& bytes, int width, int height) {
    // Each pass spreads colour by one pixel, so two passes give a rim two pixels wide. In the
    // second pass, transparent pixels coloured by the first one count as sources and are not
    // overwritten.
    for (int pass = 0; pass < 2; ++pass) {
        // Reads come from a copy, so a pixel filled in this pass cannot feed its neighbours in the
        // same pass.
        std::vector<uint8_t> src = bytes;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
                if (src[i + 3] != 0 || (pass > 0 && (src[i] | src[i + 1] | src[i + 2]) != 0)) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        size_t j = (size_t(ny) * size_t(width) + size_t(nx)) * 4;
                        bool source =
                            src[j + 3] != 0 || (pass > 0 && (src[j] | src[j + 1] | src[j + 2]) != 0);
                        if (!source) continue;
                        sum[0] += src[j];
                        sum[1] += src[j + 1];
                        sum[2] += src[j + 2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Alpha is left at 0, so the filled pixels stay invisible.
                for (int c = 0; c < 3; ++c)
                    bytes[i + size_t(c)] = uint8_t(sum[c] / n);
            }
        }
    }
}

} // namespace

Image::Image(int width, int height)
    : _width(width), _height(height), _pixels(size_t(width) * size_t(height)) {}

Pixel Image::Sample(float x, float y) const {
    // Moves from pixel centres at +0.5 to whole indices: x = 2.0 becomes 1.5, so pixels 1 and 2
    // weigh half each.
    float fx = x - 0.5f, fy = y - 0.5f;
    // Uses floor because a cast rounds towards zero: -0.25 must give -1, not 0.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Pixel out;
    auto add = [&](int px, int py, float w) {
        // Neighbours outside are dropped without rescaling the other weights, so samples fade to
        // transparent across the border.
        if (px < 0 || py < 0 || px >= _width || py >= _height || w <= 0) return;
        const Pixel& p = At(px, py);
        out.r += p.r * w;
        out.g += p.g * w;
        out.b += p.b * w;
        out.a += p.a * w;
    };
    add(x0, y0, (1 - tx) * (1 - ty));
    add(x0 + 1, y0, tx * (1 - ty));
    add(x0, y0 + 1, (1 - tx) * ty);
    add(x0 + 1, y0 + 1, tx * ty);
    return out;
}

Image Image::Downsample(int factor) const {
    if (factor <= 1) return *this;
    // Integer division drops an incomplete last block: 130 pixels at factor 4 give 32, and the
    // last two are ignored.
    Image out(_width / factor, _height / factor);
    float inv = 1.0f / float(factor * factor);
    for (int y = 0; y < out._height; ++y) {
        for (int x = 0; x < out._width; ++x) {
            Pixel sum;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const Pixel& p = At(x * factor + sx, y * factor + sy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            }
            out.At(x, y) = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
        }
    }
    return out;
}

std::vector<uint8_t> Image::ToRgba8() const {
    std::vector<uint8_t> bytes(_pixels.size() * 4);
    auto to8 = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < _pixels.size(); ++i) {
        const Pixel& p = _pixels[i];
        float a = std::clamp(p.a, 0.0f, 1.0f);
        // Near-zero alpha yields black instead of a huge quotient. Otherwise r = 0.25 at a = 0.5
        // becomes 0.5, stored as 128.
        float inv = a > 1e-6f ? 1.0f / a : 0.0f;
        bytes[i * 4 + 0] = to8(p.r * inv);
        bytes[i * 4 + 1] = to8(p.g * inv);
        bytes[i * 4 + 2] = to8(p.b * inv);
        bytes[i * 4 + 3] = to8(a);
    }
    BleedColour(bytes, _width, _height);
    return bytes;
}

} // namespace tools::atlas
