/*
 * Draws a sprite or a plain colour inside a RectTransform and reports the preferred size to the
 * layout code. Sprite and type changes go through MarkLayoutDirty, which asks for a redraw and
 * queues a layout rebuild, because PreferredSize depends on both. Draw fits the rectangle with
 * DrawRect, places it on screen, builds one quad and passes it to the renderer call for the
 * image's type. HitTest uses the unfitted rectangle instead.
 */
#include "engine/ui/Image.h"
#include "engine/core/Redraw.h"

#include "engine/render/Sprite.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (_sprite == sprite) return;
    _sprite = std::move(sprite);
    MarkLayoutDirty();
}

void Image::SetSprite(const Sprite* sprite) {
    if (_sprite.get() == sprite) return;
    // Aliasing an empty shared_ptr stores the raw pointer without owning it, so nothing is deleted
    // here and the caller must keep the sprite alive while it is set.
    _sprite = std::shared_ptr<const Sprite>(std::shared_ptr<const Sprite>(), sprite);
    MarkLayoutDirty();
}

void Image::SetType(Type type) {
    if (_type == type) return;
    _type = type;
    MarkLayoutDirty();
}

void Image::MarkLayoutDirty() {
    Redraw::Mark();
    if (auto* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

Vec2 Image::NativeSize() const {
    if (!_sprite) return {};
    // A density of zero or less counts as 100, which also avoids dividing by zero. A sprite 64
    // pixels wide at 50 pixels per unit measures 64 * 100 / 50 = 128 UI units.
    float ppu = _sprite->pixelsPerUnit > 0 ? _sprite->pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT;
    return _sprite->NativeSize() * (REFERENCE_PIXELS_PER_UNIT / ppu);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !_sprite) return;
    Vec2 size = NativeSize();
    // With both anchors at one point the parent's size adds nothing, so the size delta is the
    // whole size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(size);
}

float Image::PreferredSize(int axis) const {
    if (!_sprite) return 0;
    if (_type == Type::Sliced) {
        float ppu = _sprite->pixelsPerUnit > 0 ? _sprite->pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT;
        const Border& b = _sprite->border;
        // A sliced sprite stretches in the middle, so it asks just for room for its borders: 10
        // left and 12 right at 100 pixels per unit give 22.
        return (axis == 0 ? b.left + b.right : b.bottom + b.top) * (REFERENCE_PIXELS_PER_UNIT / ppu);
    }
    return Axis(NativeSize(), axis);
}

Rect Image::DrawRect() const {
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    Vec2 native = _sprite->NativeSize();
    if (native.x <= 0 || native.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    Vec2 pivot = rt->Pivot();
    float spriteRatio = native.x / native.y;
    float rectRatio = r.w / r.h;
    if (spriteRatio > rectRatio) {
        // A 200x100 sprite in a 100x100 rectangle has ratio 2 against 1, so the height becomes 50.
        // The spare 50 is shared out by the pivot: at 0.5 the rectangle moves by 25.
        float h = r.w / spriteRatio;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    } else {
        float w = r.h * spriteRatio;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    }
    return r;
}

bool Image::HitTest(Vec2 screen, const OrthoCamera* camera) const {
    RectTransform* rt = GetRectTransform();
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, camera, local)) return false;
    Rect r = rt->GetRect();
    Vec2 center = r.Center();
    Vec2 half{r.w * _hitAreaScale.x / 2, r.h * _hitAreaScale.y / 2};
    return Rect{center.x - half.x, center.y - half.y, half.x * 2, half.y * 2}.Contains(local);
}

void Image::Draw(UiDrawContext& ctx) {
    Rect local = DrawRect();
    if (local.w <= 0 || local.h <= 0) return;
    ScreenPlacement p = Place(local, ctx.camera);
    Color color = DrawColor(ctx);
    if (color.a <= 0) return;
    QuadDraw quad = _sprite ? _sprite->Quad(p.dest, color) : QuadDraw{};
    // Set for both cases, since a spriteless quad starts out with no placement or colour.
    quad.dest = p.dest;
    quad.color = color;
    quad.rotation = p.rotation;
    ApplyReveal(quad);
    switch (_type) {
    case Type::Simple:
        ctx.renderer.DrawQuad(quad);
        break;
    case Type::Sliced: {
        float ppu =
            _sprite && _sprite->pixelsPerUnit > 0 ? _sprite->pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT;
        if (_sprite)
            ctx.renderer.DrawSliced(quad, _sprite->border, p.pixelScale * REFERENCE_PIXELS_PER_UNIT / ppu,
                                    _fillCenter);
        else
            ctx.renderer.DrawQuad(quad);
        break;
    }
    case Type::Filled:
        ctx.renderer.DrawFilled(quad, _fillMethod, _fillOrigin, _fillAmount, _fillClockwise);
        break;
    }
}

} // namespace eng
