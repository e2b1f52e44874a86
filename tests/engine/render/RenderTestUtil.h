#pragma once
// Helpers shared by the render tests: a temporary folder, colour comparisons, generated images.
#include "engine/render/PixelBuffer.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace eng {

inline void PrintTo(const Rgba8& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace test {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba8 WHITE{255, 255, 255, 255};
constexpr Rgba8 BLACK{0, 0, 0, 255};

inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
           d(a.a, b.a) <= tolerance;
}

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh_render_XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return (std::filesystem::path(_path) / name).string(); }

private:
    std::string _path;
};

/// 2x2 blocks of size n: in image terms top-left red, top-right green, bottom-left blue, bottom-right white.
inline PixelBuffer Quadrants(int n) {
    PixelBuffer p(2 * n, 2 * n);
    p.FillRect(0, n, n, n, RED);
    p.FillRect(n, n, n, n, GREEN);
    p.FillRect(0, 0, n, n, BLUE);
    p.FillRect(n, 0, n, n, WHITE);
    return p;
}

} // namespace test
} // namespace eng
