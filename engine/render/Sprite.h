#pragma once
/// A named region of an atlas texture with what drawing it needs: pivot, pixels per unit, 9-slice borders.
#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace eng {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    /// In atlas pixels, origin top-left, y down (as in the image file).
    Rect rect;
    /// 0..1 of the rect from its bottom-left corner.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// Left, bottom, right, top in pixels.
    Border border;

    Vec2 NativeSize() const { return {rect.w, rect.h}; }
    /// Size in world units.
    Vec2 WorldSize() const { return pixelsPerUnit > 0 ? NativeSize() / pixelsPerUnit : NativeSize(); }
    /// World-unit bounds around the pivot at the origin.
    Rect LocalBounds() const {
        Vec2 size = WorldSize();
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    bool HasBorder() const { return !border.IsZero(); }
    /// A quad showing this sprite in dest.
    QuadDraw Quad(const Rect& dest, Color color = Color::White()) const {
        QuadDraw q;
        q.texture = texture.get();
        q.source = rect;
        q.dest = dest;
        q.color = color;
        return q;
    }
};

} // namespace eng
