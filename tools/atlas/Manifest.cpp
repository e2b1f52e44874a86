/*
 * Reads a JSON manifest into settings, font paths and one flat list of sprites. Load hands the
 * root object to Parse, which resolves the fonts, expands the item groups through ItemTiles,
 * parses the hand-written sprites and finally checks names and fonts across the whole list. The
 * smaller parsers each turn one JSON value into one drawing type and pass along a "where" text
 * that says which entry an error belongs to. They rely on Fail not returning, since the lines
 * after a check use the value as valid.
 */
#include "tools/atlas/Manifest.h"

#include "tools/atlas/FontLibrary.h"
#include "tools/atlas/ItemTiles.h"
#include "tools/common/JsonInput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>

namespace tools::atlas {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The count must match exactly; too many numbers are refused just like too few, so callers can
// index the result without checking.
std::vector<float> Nums(const json& j, size_t count, const std::string& where) {
    if (!j.is_array() || j.size() != count)
        Fail(where, fmt::format("expected {} numbers, got {}", count, j.dump()));
    std::vector<float> out;
    for (const json& v : j)
        out.push_back(Num(v, where));
    return out;
}

eng::Vec2 Point(const json& j, const std::string& where) {
    auto v = Nums(j, 2, where);
    return {v[0], v[1]};
}

std::vector<eng::Vec2> Points(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 2) Fail(where, "expected a list of at least two [x, y] points");
    std::vector<eng::Vec2> out;
    for (const json& p : j)
        out.push_back(Point(p, where));
    return out;
}

eng::Color ParseColor(const json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
    std::string s = j.get<std::string>();
    // The digits are checked first because stoul would stop quietly at the first bad character.
    // With at most eight digits the value fits in 32 bits.
    bool hex =
        s.size() > 1 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex || (s.size() != 7 && s.size() != 9)) Fail(where, "bad colour '" + s + "'");
    unsigned v = unsigned(std::stoul(s.substr(1), nullptr, 16));
    // Six digits mean opaque: "#FFCA28" becomes 0xFFCA28FF, so both forms unpack the same way
    // below.
    if (s.size() == 7) v = (v << 8) | 0xFF;
    return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
            (v & 255) / 255.0f};
}

// "#hex" | {"linear"|"radial"|"conic": [stops], "angle", "center", "r"}; a stop is "#hex" or [pos, "#hex"].
Paint ParsePaint(const json& j, const std::string& where) {
    if (j.is_string()) return Paint::Solid(ParseColor(j, where));
    if (!j.is_object()) Fail(where, "expected a colour or a gradient, got " + j.dump());
    CheckKeys(j, {"linear", "radial", "conic", "angle", "center", "r"}, where);
    Paint::Kind kind = Paint::Kind::Linear;
    // If several gradient keys are present the last one tested wins: conic over radial over
    // linear.
    const json* stops = nullptr;
    if (j.contains("linear")) stops = &j["linear"];
    if (j.contains("radial")) {
        kind = Paint::Kind::Radial;
        stops = &j["radial"];
    }
    if (j.contains("conic")) {
        kind = Paint::Kind::Conic;
        stops = &j["conic"];
    }
    // Two stops are also the minimum for the even spacing below, which divides by the number of
    // stops less one.
    if (!stops || !stops->is_array() || stops->size() < 2) Fail(where, "a gradient needs at least two stops");
    std::vector<GradientStop> list;
    for (size_t i = 0; i < stops->size(); ++i) {
        const json& s = (*stops)[i];
        if (s.is_array() && s.size() == 2) {
            list.push_back({Num(s[0], where), ParseColor(s[1], where)});
        } else {
            // A stop without a position is placed by its index among all stops: three plain
            // colours land at 0, 0.5 and 1.
            list.push_back({float(i) / float(stops->size() - 1), ParseColor(s, where)});
        }
    }
    Paint p = Paint::Gradient(kind, std::move(list));
    if (j.contains("angle")) p.Angle(Num(j["angle"], where));
    if (j.contains("center")) p.Centre(Point(j["center"], where));
    if (j.contains("r")) p.Radius(Num(j["r"], where));
    return p;
}

StrokeStyle ParseStroke(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a stroke is {\"w\": width, \"paint\": colour}");
    CheckKeys(j, {"w", "paint"}, where);
    if (!j.contains("w") || !j.contains("paint")) Fail(where, "a stroke needs \"w\" and \"paint\"");
    return {Num(j["w"], where), ParsePaint(j["paint"], where)};
}

// [dx, dy, blur, "#colour"]
ShadowStyle ParseShadow(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 4) Fail(where, "a shadow is [dx, dy, blur, \"#colour\"]");
    return {{Num(j[0], where), Num(j[1], where)}, Num(j[2], where), ParseColor(j[3], where)};
}

// The fallback applies just to an absent key. A key that is present goes through Num, even when
// its value is null.
float Opt(const json& j, const char* key, float fallback, const std::string& where) {
    return j.contains(key) ? Num(j[key], where) : fallback;
}

// Reads "ngon" as [centre x, centre y, radius]. Adding "inner" turns the polygon into a star with
// that inner radius.
std::vector<eng::Vec2> RegularPoints(const json& j, const std::string& where) {
    auto c = Nums(j["ngon"], 3, where);
    int sides = int(Opt(j, "sides", 6, where));
    if (sides < 3) Fail(where, "an ngon needs at least 3 sides");
    bool star = j.contains("inner");
    float inner = Opt(j, "inner", 0, where);
    float rot = Opt(j, "rot", 0, where) * eng::DEG2RAD;
    // A star has an inner point between each two tips, so "sides" 5 with "inner" gives ten points,
    // 36 degrees apart.
    int n = star ? sides * 2 : sides;
    std::vector<eng::Vec2> pts;
    for (int i = 0; i < n; ++i) {
        // At rotation 0 the first point is straight up, and the others follow clockwise because y
        // grows downwards.
        float a = rot + float(i) * 2 * eng::PI / float(n);
        float r = (star && i % 2 == 1) ? inner : c[2];
        pts.push_back({c[0] + std::sin(a) * r, c[1] - std::cos(a) * r});
    }
    return pts;
}

// The geometry keys of a layer or clip; returns false when none is present.
bool ParseShape(const json& j, Shape& out, const std::string& where) {
    // Applies to rectangles, to polygons and to an ngon without "w"; the other shapes ignore it.
    // When several geometry keys are present, the first match in the chain below decides.
    float r = Opt(j, "r", 0, where);
    if (j.contains("rrect") || j.contains("rect")) {
        // Both keys build the same rounded rectangle, so a "rect" has sharp corners just because
        // "r" defaults to 0.
        auto v = Nums(j.contains("rrect") ? j["rrect"] : j["rect"], 4, where);
        out = Shape::RoundRect({v[0], v[1], v[2], v[3]}, r);
    } else if (j.contains("ellipse")) {
        auto v = Nums(j["ellipse"], 4, where);
        out = Shape::Ellipse({v[0], v[1]}, {v[2], v[3]});
    } else if (j.contains("circle")) {
        auto v = Nums(j["circle"], 3, where);
        out = Shape::Ellipse({v[0], v[1]}, {v[2], v[2]});
    } else if (j.contains("polygon")) {
        out = Shape::Polygon(Points(j["polygon"], where), r);
    } else if (j.contains("polyline")) {
        const json& p = j["polyline"];
        std::vector<std::vector<eng::Vec2>> paths;
        // Tells one path from several by nesting depth: in [[0,0],[5,5]] the first inner element
        // is a number, so it is a single path, while [[[0,0],[5,5]]] is a list of paths.
        bool many = p.is_array() && !p.empty() && p[0].is_array() && !p[0].empty() && p[0][0].is_array();
        if (many) {
            for (const json& path : p)
                paths.push_back(Points(path, where));
        } else {
            paths.push_back(Points(p, where));
        }
        out = Shape::Paths(std::move(paths), Opt(j, "w", 2, where), j.value("closed", false));
    } else if (j.contains("ngon")) {
        auto pts = RegularPoints(j, where);
        // With "w" the ngon becomes a closed line of that width; without it, a polygon with corner
        // radius "r".
        if (j.contains("w"))
            out = Shape::Paths({pts}, Num(j["w"], where), true);
        else
            out = Shape::Polygon(std::move(pts), r);
    } else if (j.contains("rays")) {
        // The four numbers are centre x, centre y, and the distances at which each ray starts and
        // ends. A count of 4 points up, right, down and left.
        auto v = Nums(j["rays"], 4, where);
        int count = int(Opt(j, "count", 8, where));
        float rot = Opt(j, "rot", 0, where) * eng::DEG2RAD;
        std::vector<std::vector<eng::Vec2>> paths;
        for (int i = 0; i < count; ++i) {
            float a = rot + float(i) * 2 * eng::PI / float(std::max(count, 1));
            eng::Vec2 d{std::sin(a), -std::cos(a)};
            paths.push_back({eng::Vec2{v[0], v[1]} + d * v[2], eng::Vec2{v[0], v[1]} + d * v[3]});
        }
        out = Shape::Paths(std::move(paths), Opt(j, "w", 2, where), false);
    } else {
        return false;
    }
    return true;
}

// Holds the keys that ParseShape and RegularPoints read. A geometry key added there must be added
// here too, because clips and shape layers are checked against this set.
const std::set<std::string> SHAPE_KEYS = {"rrect",    "rect",  "ellipse", "circle", "polygon",
                                          "polyline", "ngon",  "rays",    "r",      "w",
                                          "closed",   "sides", "inner",   "rot",    "count"};

// Takes the set by value, so the shared SHAPE_KEYS stays unchanged.
std::set<std::string> With(std::set<std::string> keys, std::initializer_list<const char*> more) {
    for (const char* k : more)
        keys.insert(k);
    return keys;
}

// A layer stores one code point, so emoji built from several, such as flags or joined families,
// are refused.
char32_t ParseEmoji(const json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "an emoji is a string");
    std::vector<char32_t> cps = DecodeUtf8(j.get<std::string>());
    // A trailing variation selector 16 asks for the colour presentation, which is the only one this font has.
    if (cps.size() == 2 && cps[1] == 0xFE0F) cps.pop_back();
    if (cps.size() != 1)
        Fail(where, "emoji '" + j.get<std::string>() + "' must be a single code point (+FE0F)");
    return cps[0];
}

// Reads clip, opacity and shadow first, as they are common to the layer kinds, then picks the kind
// by key: emoji, text, dots, or otherwise a shape. Each kind checks its own key list, and "dots"
// can append several layers where the others append one.
void ParseLayer(const json& j, std::vector<Layer>& out, const std::string& where) {
    if (!j.is_object()) Fail(where, "a layer is an object");
    Layer l;
    if (j.contains("clip")) {
        Shape clip;
        CheckKeys(j["clip"], SHAPE_KEYS, where + " clip");
        if (!ParseShape(j["clip"], clip, where + " clip")) Fail(where, "clip needs a shape");
        l.clip = clip;
    }
    if (j.contains("opacity")) l.opacity = Num(j["opacity"], where);
    if (j.contains("shadow")) l.shadow = ParseShadow(j["shadow"], where);

    if (j.contains("emoji")) {
        CheckKeys(j, {"emoji", "at", "size", "shadow", "opacity", "clip"}, where);
        l.kind = Layer::Kind::Emoji;
        l.emoji = ParseEmoji(j["emoji"], where);
        l.at = Point(j.value("at", json::array({0, 0})), where);
        // A missing size becomes 0, which the next check refuses, so "size" is in effect required.
        // Text below uses the same trick.
        l.size = Num(j.value("size", json(0)), where);
        if (l.size <= 0) Fail(where, "an emoji needs a positive \"size\"");
        out.push_back(l);
        return;
    }
    if (j.contains("text")) {
        CheckKeys(j, {"text", "at", "size", "font", "fill", "outline", "shadow", "opacity", "maxw"}, where);
        l.kind = Layer::Kind::Text;
        if (!j["text"].is_string() || j["text"].get<std::string>().empty())
            Fail(where, "text must be a string");
        l.text = j["text"].get<std::string>();
        l.at = Point(j.value("at", json::array({0, 0})), where);
        l.size = Num(j.value("size", json(0)), where);
        if (l.size <= 0) Fail(where, "text needs a positive \"size\"");
        // value() returns a temporary, which the const reference keeps alive to the end of the
        // block. The names are compared with the loaded fonts later, at the end of Parse.
        const json& f = j.value("font", json("round"));
        if (f.is_string())
            l.fonts = {f.get<std::string>()};
        else if (f.is_array())
            l.fonts = f.get<std::vector<std::string>>();
        else
            Fail(where, "font is a name or a list of names");
        if (j.contains("fill")) l.fill = ParsePaint(j["fill"], where);
        if (j.contains("outline")) l.outline = ParseStroke(j["outline"], where);
        l.maxWidth = Opt(j, "maxw", 0, where);
        out.push_back(l);
        return;
    }
    if (j.contains("dots")) {
        // A ring of dots fading clockwise from the top: a spinner.
        CheckKeys(j, {"dots", "count", "dot", "fade", "fill", "shadow", "opacity"}, where);
        // The numbers are the centre and radius of the ring; "dot" is the radius of each dot. A
        // count of 0 or less adds no layers.
        auto v = Nums(j["dots"], 3, where);
        int count = int(Opt(j, "count", 8, where));
        float dot = Opt(j, "dot", 4, where);
        auto fade = j.contains("fade") ? Nums(j["fade"], 2, where) : std::vector<float>{1, 1};
        Paint fill = j.contains("fill") ? ParsePaint(j["fill"], where) : Paint::Solid(eng::Color::White());
        for (int i = 0; i < count; ++i) {
            float a = float(i) * 2 * eng::PI / float(std::max(count, 1));
            // Each dot starts as a copy of the common layer, so it carries the same shadow.
            Layer d = l;
            d.shape = Shape::Ellipse({v[0] + std::sin(a) * v[2], v[1] - std::cos(a) * v[2]}, {dot, dot});
            d.fill = fill;
            // Runs from 0 at the first dot to 1 at the last: five dots with fade [1, 0.2] get 1,
            // 0.8, 0.6, 0.4 and 0.2, each multiplied by the layer's opacity. A single dot uses 0,
            // which avoids dividing by zero.
            float t = count > 1 ? float(i) / float(count - 1) : 0;
            d.opacity = l.opacity * (fade[0] + (fade[1] - fade[0]) * t);
            out.push_back(d);
        }
        return;
    }
    CheckKeys(j, With(SHAPE_KEYS, {"fill", "stroke", "shadow", "opacity", "clip"}), where);
    Shape shape;
    if (!ParseShape(j, shape, where)) Fail(where, "a layer needs a shape, \"emoji\", \"text\" or \"dots\"");
    l.shape = shape;
    if (j.contains("fill")) l.fill = ParsePaint(j["fill"], where);
    if (j.contains("stroke")) l.stroke = ParseStroke(j["stroke"], where);
    // Without either paint the shape would have nothing to draw.
    if (!l.fill && !l.stroke) Fail(where, "a shape layer needs \"fill\" or \"stroke\"");
    out.push_back(l);
}

// Copies a template, replacing "$name" values and "${name}" inside strings by the sprite's vars.
json Substitute(const json& j, const json& vars, const std::string& where) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // When the whole string is "$name" the variable keeps its JSON type: with size = 64,
        // "$size" gives the number 64, which Num can read, while "${size}" gives the text "64". A
        // lone "$" is left as it is.
        if (s.size() > 1 && s[0] == '$' && s[1] != '{') {
            std::string key = s.substr(1);
            if (!vars.contains(key)) Fail(where, "template variable '" + key + "' not given");
            return vars[key];
        }
        size_t pos;
        while ((pos = s.find("${")) != std::string::npos) {
            size_t end = s.find('}', pos);
            if (end == std::string::npos) Fail(where, "unclosed ${ in '" + s + "'");
            std::string key = s.substr(pos + 2, end - pos - 2);
            if (!vars.contains(key)) Fail(where, "template variable '" + key + "' not given");
            const json& v = vars[key];
            // A string goes in bare, since dump() would add quotes around it; other values go in
            // as their JSON text.
            s.replace(pos, end - pos + 1, v.is_string() ? v.get<std::string>() : v.dump());
        }
        return s;
    }
    if (j.is_array()) {
        json out = json::array();
        for (const json& v : j)
            out.push_back(Substitute(v, vars, where));
        return out;
    }
    if (j.is_object()) {
        json out = json::object();
        // Variables are replaced in values, while the keys of the object are copied unchanged.
        for (auto it = j.begin(); it != j.end(); ++it)
            out[it.key()] = Substitute(it.value(), vars, where);
        return out;
    }
    // Numbers, booleans and null hold no variables and are copied.
    return j;
}

// Takes the sprite by value because a template expansion replaces it. The default label and ppu
// apply when neither the sprite nor its template sets them.
SpriteDef ParseSprite(json j, const json& templates, const std::string& defaultLabel, float defaultPpu,
                      const std::string& where0) {
    std::string where = where0;
    if (!j.is_object()) Fail(where, "a sprite is an object");
    // Adds the name to the error position early, so the messages that follow say which sprite is
    // meant.
    if (j.contains("name") && j["name"].is_string()) where += " '" + j["name"].get<std::string>() + "'";
    if (j.contains("template")) {
        std::string name = j["template"].get<std::string>();
        if (!templates.contains(name)) Fail(where, "unknown template '" + name + "'");
        json merged = Substitute(templates[name], j.value("vars", json::object()), where);
        // The sprite's own keys replace those of the template as a whole: a sprite with "layers"
        // drops the template's layers instead of adding to them. These keys are copied after
        // substitution, so "$" variables in them are not expanded.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "template" && it.key() != "vars") merged[it.key()] = it.value();
        }
        j = merged;
    }
    // Checked after the merge, so keys that come from the template are covered too.
    CheckKeys(j, {"name", "label", "size", "pivot", "border", "ppu", "layers"}, where);
    SpriteDef s;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        Fail(where, "a sprite needs a name");
    }
    s.name = j["name"].get<std::string>();
    s.label = j.value("label", defaultLabel);
    // A missing size arrives as null and fails in Nums, so a sprite or its template must give one.
    auto size = Nums(j.value("size", json()), 2, where + " size");
    s.width = int(size[0]);
    s.height = int(size[1]);
    // Tested after the cut to whole numbers, so a width of 0.5 counts as 0 and is refused.
    if (s.width <= 0 || s.height <= 0 || s.width > 2048 || s.height > 2048) Fail(where, "size out of range");
    if (j.contains("pivot")) s.pivot = Point(j["pivot"], where + " pivot");
    if (j.contains("border")) {
        auto b = Nums(j["border"], 4, where + " border");
        for (int i = 0; i < 4; ++i)
            s.border[size_t(i)] = int(b[size_t(i)]);
        // Entries 0 and 2 share the width, 1 and 3 the height. On a sprite 64 wide, 40 and 30 add
        // up to 70 and are refused.
        if (s.border[0] + s.border[2] > s.width || s.border[1] + s.border[3] > s.height) {
            Fail(where, "border larger than the sprite");
        }
    }
    s.ppu = Opt(j, "ppu", defaultPpu, where);
    if (!j.contains("layers") || !j["layers"].is_array()) Fail(where, "a sprite needs \"layers\"");
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        ParseLayer(j["layers"][i], s.layers, fmt::format("{} layers[{}]", where, i));
    }
    return s;
}

// One entry can describe several groups that differ just in number and tile colour. The shared
// look is read into g first and then copied once per group.
std::vector<ItemGroup> ParseItemGroups(const json& j, const std::string& where) {
    CheckKeys(j,
              {"group", "groups", "tile", "tiles", "emoji", "levels", "tone", "sparkle", "pips", "stack",
               "chest", "ring", "comment"},
              where);
    ItemGroup g;
    const json& e = j.value("emoji", json());
    // A list gives one emoji per level, so "levels" is merely a cross-check here. A single emoji
    // is repeated "levels" times instead, once by default.
    if (e.is_array()) {
        for (const json& v : e)
            g.emoji.push_back(ParseEmoji(v, where));
        if (j.contains("levels") && int(Num(j["levels"], where)) != int(g.emoji.size())) {
            Fail(where, "\"levels\" differs from the number of emoji");
        }
    } else {
        char32_t cp = ParseEmoji(e, where);
        int levels = int(Opt(j, "levels", 1, where));
        if (levels < 1) Fail(where, "\"levels\" must be at least 1");
        g.emoji.assign(size_t(levels), cp);
    }
    std::string tone = j.value("tone", "full");
    if (tone == "light")
        g.tone = ItemGroup::Tone::Light;
    else if (tone == "medium")
        g.tone = ItemGroup::Tone::Medium;
    else if (tone != "full")
        Fail(where, "tone is light, medium or full");
    g.sparkle = j.value("sparkle", false);
    g.pips = j.value("pips", false);
    g.stack = j.value("stack", false);
    g.chest = j.value("chest", false);
    if (j.contains("ring")) {
        // Rings pair with levels by position, so a level without a ring still needs an empty
        // string in the list.
        g.ring = j["ring"].get<std::vector<std::string>>();
        if (g.ring.size() != g.emoji.size()) Fail(where, "\"ring\" needs one entry per level");
        for (const auto& r : g.ring) {
            if (!ItemTiles::IsRing(r)) Fail(where, "unknown ring '" + r + "'");
        }
    }
    std::vector<int> ids;
    std::vector<eng::Color> tiles;
    // If both "group" and "groups" are present, the single "group" is used. A missing "tile"
    // becomes null, which ParseColor refuses.
    if (j.contains("group")) {
        ids.push_back(int(Num(j["group"], where)));
        tiles.push_back(ParseColor(j.value("tile", json()), where));
    } else if (j.contains("groups")) {
        for (const json& id : j["groups"])
            ids.push_back(int(Num(id, where)));
        // Ids and colours are paired by index below, so the two lists must have the same length.
        if (!j.contains("tiles") || j["tiles"].size() != ids.size())
            Fail(where, "\"tiles\" needs one per group");
        for (const json& c : j["tiles"])
            tiles.push_back(ParseColor(c, where));
    } else {
        Fail(where, "an item entry needs \"group\" or \"groups\"");
    }
    std::vector<ItemGroup> out;
    for (size_t i = 0; i < ids.size(); ++i) {
        ItemGroup copy = g;
        copy.group = ids[i];
        copy.tile = tiles[i];
        out.push_back(copy);
    }
    return out;
}

// A font entry is one path or a list of candidates; the first existing file wins.
std::string ResolveFont(const json& j, const fs::path& base, const std::string& where) {
    std::vector<std::string> candidates;
    if (j.is_string())
        candidates.push_back(j.get<std::string>());
    else if (j.is_array())
        candidates = j.get<std::vector<std::string>>();
    else
        Fail(where, "a font is a path or a list of paths");
    for (const std::string& c : candidates) {
        // Relative paths count from the manifest's own folder, not from the working directory.
        fs::path p = fs::path(c).is_absolute() ? fs::path(c) : base / c;
        if (fs::exists(p)) return p.string();
    }
    // Nothing is returned after this call, so the function depends on Fail leaving it.
    Fail(where, "none of the font files exists: " + j.dump());
}

// Fills m in an order that matters: the defaults are needed before the items and sprites, and the
// closing checks need the complete fonts and sprite list.
void Parse(const json& root, const fs::path& base, Manifest& m) {
    CheckKeys(root,
              {"about", "supersample", "padding", "maxPageSize", "fonts", "defaults", "templates", "items",
               "sprites"},
              "manifest");
    m.supersample = int(Opt(root, "supersample", 2, "supersample"));
    m.padding = int(Opt(root, "padding", 2, "padding"));
    m.maxPageSize = int(Opt(root, "maxPageSize", 2048, "maxPageSize"));
    if (m.supersample < 1 || m.supersample > 4) Fail("supersample", "must be 1 to 4");

    if (!root.contains("fonts") || !root["fonts"].contains("emoji"))
        Fail("fonts", "the \"emoji\" font is required");
    // The key "emoji" is reserved for the colour font; any other key becomes a name that text
    // layers can use.
    for (auto it = root["fonts"].begin(); it != root["fonts"].end(); ++it) {
        std::string path = ResolveFont(it.value(), base, "fonts." + it.key());
        if (it.key() == "emoji")
            m.emojiFont = path;
        else
            m.textFonts[it.key()] = path;
    }

    const json& defaults = root.value("defaults", json::object());
    std::string label = defaults.value("label", "base");
    float ppu = defaults.value("ppu", 100.0f);
    const json& templates = root.value("templates", json::object());

    if (root.contains("items")) {
        const json& items = root["items"];
        CheckKeys(items, {"label", "size", "groups"}, "items");
        // The items section may set its own label for the generated tiles, otherwise they share
        // the default one.
        std::string itemLabel = items.value("label", label);
        int size = int(Opt(items, "size", 128, "items.size"));
        const json& groups = items.value("groups", json::array());
        for (size_t i = 0; i < groups.size(); ++i) {
            std::string where = fmt::format("items.groups[{}]", i);
            if (groups[i].contains("group")) where += fmt::format(" (group {})", groups[i]["group"].dump());
            for (const ItemGroup& g : ParseItemGroups(groups[i], where)) {
                for (SpriteDef& s : ItemTiles::Build(g, itemLabel, size)) {
                    // ItemTiles leaves ppu alone, so the manifest default is applied here before
                    // the sprite is moved into the list.
                    s.ppu = ppu;
                    m.sprites.push_back(std::move(s));
                }
            }
        }
    }
    const json& sprites = root.value("sprites", json::array());
    for (size_t i = 0; i < sprites.size(); ++i) {
        m.sprites.push_back(ParseSprite(sprites[i], templates, label, ppu, fmt::format("sprites[{}]", i)));
    }

    // Names must be unique over generated and hand-written sprites together, so a sprite called
    // "item_3_1" clashes with level 1 of item group 3.
    std::set<std::string> names;
    for (const SpriteDef& s : m.sprites) {
        if (!names.insert(s.name).second) Fail("", "sprite name '" + s.name + "' is used twice");
        // A vector with a search, not a set, keeps the labels in order of first use.
        if (std::find(m.labels.begin(), m.labels.end(), s.label) == m.labels.end())
            m.labels.push_back(s.label);
        for (const Layer& l : s.layers) {
            // Each name in a layer's font list has to be known, including the later candidates
            // that might not be picked.
            for (const std::string& f : l.fonts) {
                if (!m.textFonts.count(f)) Fail("sprite '" + s.name + "'", "unknown font '" + f + "'");
            }
        }
    }
}

} // namespace

// Parsing fills a local manifest that is moved to out after Parse has finished, so a manifest that
// fails a check leaves out as it was.
bool Manifest::Load(const std::string& path, Manifest& out, std::string& error) {
    return LoadJsonFile(path, error, [&](const json& root) {
        Manifest m;
        // The manifest's folder becomes the base for relative font paths.
        Parse(root, fs::path(path).parent_path(), m);
        out = std::move(m);
    });
}

} // namespace tools::atlas
