#pragma once
/// RGBA pixels in memory: frames read back from a renderer, images written to or read from PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    /// Transparent black pixels.
    PixelBuffer(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width <= 0 || _height <= 0; }
    /// Rows top to bottom (as in an image file), 4 bytes per pixel in R, G, B, A order.
    uint8_t* Bytes() { return _bytes.data(); }
    const uint8_t* Bytes() const { return _bytes.data(); }

    /// Pixel at screen coordinates: origin bottom-left, y up. Outside gives transparent black.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    /// Fills a rectangle given in screen coordinates (clipped to the buffer).
    void FillRect(int x, int y, int w, int h, Rgba8 c);

    /// Writes a PNG; false and an error log on failure.
    bool SavePng(const std::string& path) const;
    /// Reads a PNG (or any format SDL_image knows); empty and an error log on failure.
    static PixelBuffer LoadPng(const std::string& path);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _bytes;
};

} // namespace eng
