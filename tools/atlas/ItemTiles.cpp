/*
 * Describes board item sprites as lists of layers, without drawing anything itself. Build calls
 * Tile once per level, and twice more for chests. Tile then appends the layers in a fixed order:
 * tile body, ring, sparkle, emoji, pips and finally the badge of a chest view. The Add functions
 * give their geometry in units of the 128-pixel grid and let a shared TileBuilder scale it, so one
 * layout serves any sprite size.
 */
#include "tools/atlas/ItemTiles.h"

#include <cmath>
#include <fmt/format.h>

namespace tools::atlas {
namespace {

// Tile geometry is laid out on a 128-pixel grid and scaled to the requested size.
constexpr float GRID = 128.0f;
// The lock marks the "_c" view of a chest and the sparkles mark the "_o" view.
constexpr char32_t LOCK = 0x1F512;
constexpr char32_t SPARKLES = 0x2728;

// Takes 0xRRGGBBAA, alpha in the lowest byte: 0xFFCA28ff gives red 1, green 202/255, blue 40/255
// and alpha 1.
eng::Color Hex(unsigned rgba) {
    return {((rgba >> 24) & 255) / 255.0f, ((rgba >> 16) & 255) / 255.0f, ((rgba >> 8) & 255) / 255.0f,
            (rgba & 255) / 255.0f};
}

Paint Vertical(eng::Color top, eng::Color bottom) {
    return Paint::Gradient(Paint::Kind::Linear, {{0, top}, {1, bottom}});
}

Paint RingPaint(const std::string& ring) {
    auto metal = [](unsigned light, unsigned mid, unsigned dark) {
        // Light at both ends with the darkest stop a little past the middle, which reads as a
        // sheen running across the metal.
        return Paint::Gradient(Paint::Kind::Linear, {{0, Hex(light)},
                                                     {0.35f, Hex(mid)},
                                                     {0.55f, Hex(dark)},
                                                     {0.8f, Hex(mid)},
                                                     {1, Hex(light)}})
            .Angle(35);
    };
    if (ring == "bronze") return metal(0xF3C08Aff, 0xC98142ff, 0x8A4F22ff);
    if (ring == "silver") return metal(0xFFFFFFff, 0xC9D1D9ff, 0x8B96A3ff);
    if (ring == "gold") return metal(0xFFF6C2ff, 0xFFCA28ff, 0xC68400ff);
    // Any name not matched above ends up here, "rainbow" included. The first and last stops are
    // the same colour, so the sweep closes without a seam.
    return Paint::Gradient(Paint::Kind::Conic, {{0, Hex(0xFF5252ff)},
                                                {0.17f, Hex(0xFFB300ff)},
                                                {0.33f, Hex(0xFFEE58ff)},
                                                {0.5f, Hex(0x66BB6Aff)},
                                                {0.67f, Hex(0x42A5F5ff)},
                                                {0.83f, Hex(0xAB47BCff)},
                                                {1, Hex(0xFF5252ff)}});
}

// Converts grid units to sprite pixels and starts layers of the two kinds used here. Geometry that
// bypasses it would keep its size while the rest of the tile scales.
class TileBuilder {
public:
    // At size 256 one grid unit is 2 pixels, so a ring 5 units wide is stroked 10 pixels wide.
    explicit TileBuilder(float size) : _u(size / GRID) {}

    Box B(float x, float y, float w, float h) const { return {x * _u, y * _u, w * _u, h * _u}; }
    eng::Vec2 P(float x, float y) const { return {x * _u, y * _u}; }
    float S(float v) const { return v * _u; }

    Layer ShapeLayer(Shape shape) const {
        Layer l;
        l.kind = Layer::Kind::Shape;
        l.shape = std::move(shape);
        return l;
    }
    Layer EmojiLayer(char32_t cp, float x, float y, float size, ShadowStyle shadow) const {
        Layer l;
        l.kind = Layer::Kind::Emoji;
        l.emoji = cp;
        l.at = P(x, y);
        l.size = S(size);
        l.shadow = shadow;
        return l;
    }
    // Offset and blur are scaled like the shapes, so a shadow keeps its proportions at each size.
    ShadowStyle Shadow(float dx, float dy, float blur, eng::Color c) const { return {P(dx, dy), S(blur), c}; }

private:
    float _u;
};

void AddTile(const ItemGroup& g, const TileBuilder& t, std::vector<Layer>& layers) {
    eng::Color base = g.tile;
    // Tone Full leaves the group colour as it is. The other shades below derive from the adjusted
    // base, so a lighter tone lightens the edge and rim as well.
    if (g.tone == ItemGroup::Tone::Light) base = Lighten(g.tile, 0.5f);
    if (g.tone == ItemGroup::Tone::Medium) base = Lighten(g.tile, 0.22f);
    eng::Color top = Lighten(base, 0.38f), edge = Darken(base, 0.22f),
               rim = WithAlpha(Darken(base, 0.45f), 0.55f);

    Shape body = Shape::RoundRect(t.B(6, 6, 116, 116), t.S(28));
    // The face is 5 units shorter than the body, so the darker body shows below it as a lip, from
    // 117 to 122 on the grid.
    Shape face = Shape::RoundRect(t.B(6, 6, 116, 111), t.S(28));
    Layer lip = t.ShapeLayer(body);
    lip.fill = Paint::Solid(edge);
    lip.shadow = t.Shadow(0, 2.5f, 3, {0, 0, 0, 0.24f});
    layers.push_back(lip);

    Layer top_ = t.ShapeLayer(face);
    top_.fill = Vertical(top, base);
    layers.push_back(top_);

    Layer gloss = t.ShapeLayer(Shape::RoundRect(t.B(13, 10, 102, 44), t.S(22)));
    gloss.fill = Vertical({1, 1, 1, 0.42f}, {1, 1, 1, 0});
    // The clip keeps the highlight within the rounded face.
    gloss.clip = face;
    layers.push_back(gloss);

    Layer border = t.ShapeLayer(body);
    border.stroke = StrokeStyle{t.S(1.6f), Paint::Solid(rim)};
    layers.push_back(border);
}

void AddRing(const std::string& ring, const TileBuilder& t, std::vector<Layer>& layers) {
    if (ring.empty()) return;
    Layer l = t.ShapeLayer(Shape::RoundRect(t.B(6, 6, 116, 116), t.S(28)));
    l.stroke = StrokeStyle{t.S(5), RingPaint(ring)};
    layers.push_back(l);
    // The ring box is inset by 5 units and its radius reduced by the same amount, 28 to 23, so the
    // two outlines keep concentric corners.
    Layer inner = t.ShapeLayer(Shape::RoundRect(t.B(11, 11, 106, 106), t.S(23)));
    inner.stroke = StrokeStyle{t.S(1), Paint::Solid({0, 0, 0, 0.18f})};
    layers.push_back(inner);
}

void AddSparkle(const TileBuilder& t, std::vector<Layer>& layers) {
    auto star = [&](float cx, float cy, float r) {
        // Eight points alternate between the full radius and 0.3 of it, which makes a four-pointed
        // star. Subtracting the cosine puts the first point at the top, as y grows downwards.
        std::vector<eng::Vec2> pts;
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * eng::PI / 4;
            float rr = (i % 2 == 0) ? r : r * 0.3f;
            pts.push_back(t.P(cx + std::sin(a) * rr, cy - std::cos(a) * rr));
        }
        Layer l = t.ShapeLayer(Shape::Polygon(pts, t.S(0.6f)));
        l.fill = Paint::Solid(eng::Color::White());
        l.shadow = t.Shadow(0, 0, 2.2f, {1.0f, 0.85f, 0.2f, 0.9f});
        layers.push_back(l);
    };
    star(101, 26, 11);
    star(87, 15, 5.5f);
}

void AddPips(const ItemGroup& g, int level, const TileBuilder& t, std::vector<Layer>& layers) {
    int count = int(g.emoji.size());
    float spacing = count > 6 ? 11.5f : 13.0f;
    // Centres the row on x = 64: five dots at spacing 13 run from 38 to 90. More than six dots use
    // the tighter spacing, so seven run from 29.5 to 98.5.
    float x0 = 64 - spacing * float(count - 1) * 0.5f;
    eng::Color base = g.tone == ItemGroup::Tone::Full ? g.tile : Lighten(g.tile, 0.3f);
    for (int i = 0; i < count; ++i) {
        Layer dot = t.ShapeLayer(Shape::Ellipse(t.P(x0 + spacing * float(i), 104), t.P(4.4f, 4.4f)));
        // Dots up to the level are lit and the rest dimmed: level 2 of 5 lights dots 0 and 1.
        if (i < level) {
            dot.fill = Vertical(eng::Color::White(), {1.0f, 0.97f, 0.85f, 1});
            dot.stroke = StrokeStyle{t.S(1.4f), Paint::Solid(Darken(base, 0.5f))};
        } else {
            dot.fill = Paint::Solid(WithAlpha(Darken(base, 0.4f), 0.45f));
        }
        layers.push_back(dot);
    }
}

void AddEmoji(const ItemGroup& g, int level, const TileBuilder& t, std::vector<Layer>& layers) {
    // Levels count from 1, so level must lie between 1 and the number of emoji.
    char32_t cp = g.emoji[size_t(level - 1)];
    ShadowStyle shadow = t.Shadow(0, 3, 2.5f, {0.1f, 0.05f, 0, 0.34f});
    if (g.stack && level > 1) {
        struct At {
            float x, y, s;
        };
        // Level 2 gets an overlapping diagonal pair; higher levels get a triangle of three smaller
        // emoji. Level 1 takes the single-emoji path below.
        std::vector<At> spots = level == 2 ? std::vector<At>{{77, 48, 64}, {51, 72, 64}}
                                           : std::vector<At>{{64, 40, 56}, {42, 74, 56}, {86, 74, 56}};
        for (const At& a : spots)
            layers.push_back(t.EmojiLayer(cp, a.x, a.y, a.s, shadow));
        return;
    }
    // With pips the emoji is smaller and sits higher, which leaves room for the row of dots at y =
    // 104.
    bool low = g.pips;
    layers.push_back(t.EmojiLayer(cp, 64, low ? 55 : 60, low ? 72 : 80, shadow));
}

SpriteDef Tile(const ItemGroup& g, int level, const std::string& label, int size, const std::string& suffix) {
    TileBuilder t{float(size)};
    SpriteDef s;
    // Group 3 at level 2 gives "item_3_2", and its locked view "item_3_2_c".
    s.name = fmt::format("item_{}_{}{}", g.group, level, suffix);
    s.label = label;
    s.width = size;
    s.height = size;
    AddTile(g, t, s.layers);
    // The bounds check lets a group leave its ring list empty.
    if (size_t(level - 1) < g.ring.size()) AddRing(g.ring[size_t(level - 1)], t, s.layers);
    if (g.sparkle) AddSparkle(t, s.layers);
    AddEmoji(g, level, t, s.layers);
    if (g.pips) AddPips(g, level, t, s.layers);
    if (suffix == "_c") {
        Layer badge = t.ShapeLayer(Shape::Ellipse(t.P(100, 100), t.P(17, 17)));
        badge.fill = Vertical(eng::Color::White(), Hex(0xE3E8ECff));
        badge.stroke = StrokeStyle{t.S(1.5f), Paint::Solid(Hex(0x90A4AEff))};
        badge.shadow = t.Shadow(0, 1.5f, 2, {0, 0, 0, 0.3f});
        s.layers.push_back(badge);
        s.layers.push_back(t.EmojiLayer(LOCK, 100, 99, 22, t.Shadow(0, 1, 1, {0, 0, 0, 0.25f})));
    } else if (suffix == "_o") {
        s.layers.push_back(t.EmojiLayer(SPARKLES, 99, 28, 36, t.Shadow(0, 0, 2.5f, {1, 1, 1, 0.9f})));
    }
    return s;
}

} // namespace

// Keep this list in step with RingPaint, which would paint a name it does not know as a rainbow.
// The empty name is valid and means no ring at that level.
bool ItemTiles::IsRing(const std::string& name) {
    return name.empty() || name == "bronze" || name == "silver" || name == "gold" || name == "rainbow";
}

// A chest with two levels yields six sprites, the three views of level 1 first. A group without
// emoji yields none.
std::vector<SpriteDef> ItemTiles::Build(const ItemGroup& group, const std::string& label, int size) {
    std::vector<SpriteDef> out;
    for (int level = 1; level <= int(group.emoji.size()); ++level) {
        out.push_back(Tile(group, level, label, size, ""));
        if (group.chest) {
            out.push_back(Tile(group, level, label, size, "_c"));
            out.push_back(Tile(group, level, label, size, "_o"));
        }
    }
    return out;
}

} // namespace tools::atlas
