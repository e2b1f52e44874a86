#pragma once
/// What one sprite is: its name, label, size and table fields, and the layers painted bottom to top.
#include "engine/base/Math.h"
#include "tools/atlas/Paint.h"
#include "tools/atlas/Shape.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tools::atlas {

struct StrokeStyle {
    float width = 1;
    Paint paint;
};

struct ShadowStyle {
    eng::Vec2 offset;
    float blur = 0;
    eng::Color color{0, 0, 0, 0.3f};
};

/// One painted layer; coordinates are native sprite pixels, origin top-left, y down.
struct Layer {
    enum class Kind { Shape, Emoji, Text };

    Kind kind = Kind::Shape;
    std::optional<Shape> shape;
    std::optional<Paint> fill;
    std::optional<StrokeStyle> stroke;
    std::optional<ShadowStyle> shadow;
    std::optional<Shape> clip;
    float opacity = 1;

    char32_t emoji = 0;                 // Emoji: the code point
    eng::Vec2 at;                       // Emoji and Text: centre
    float size = 0;                     // Emoji: the square it fits in; Text: font pixel size
    std::string text;                   // Text: UTF-8
    std::vector<std::string> fonts;     // Text: font names in preference order
    float maxWidth = 0;                 // Text: shrink to fit when > 0
    std::optional<StrokeStyle> outline; // Text: outline around the glyphs
};

struct SpriteDef {
    std::string name;
    std::string label;
    int width = 0;
    int height = 0;
    eng::Vec2 pivot{0.5f, 0.5f};
    std::array<int, 4> border{0, 0, 0, 0}; // left, bottom, right, top
    float ppu = 100;
    std::vector<Layer> layers;
};

} // namespace tools::atlas
