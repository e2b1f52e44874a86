/*
 * Draws the dim clipped to its own rectangle and tests pointers against the same hole, which
 * HoleRect reads afresh from the hole's current screen rectangle.
 */
#include "engine/ui/DimImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace eng {
bool DimImage::HoleRect(const OrthoCamera* camera, Rect& out) const {
    RectTransform* hole = _hole.Get();
    if (!hole || !hole->GetGameObject()->ActiveInHierarchy()) return false;
    out = hole->ScreenRect(camera);
    // An empty hole counts as none, which also keeps the divisions in InHole from dividing by
    // zero.
    return out.w > 0 && out.h > 0;
}

bool DimImage::InHole(Vec2 screen, const OrthoCamera* camera) const {
    Rect r;
    if (!HoleRect(camera, r)) return false;
    if (_shape == HoleShape::Rect) return r.Contains(screen);
    Vec2 c = r.Center();
    // Offsets are scaled to the half sizes. In a 200x100 hole, (90, 45) from the centre gives 0.81
    // + 0.81, outside the ellipse though inside the rectangle.
    float dx = (screen.x - c.x) / (r.w / 2), dy = (screen.y - c.y) / (r.h / 2);
    return dx * dx + dy * dy <= 1;
}

bool DimImage::HitTest(Vec2 screen, const OrthoCamera* camera) const {
    return Graphic::HitTest(screen, camera) && !InHole(screen, camera);
}

void DimImage::Draw(UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Color color = DrawColor(ctx);
    if (color.a <= 0) return;
    DimHole hole;
    if (HoleRect(ctx.camera, hole.rect))
        hole.shape = _shape == HoleShape::Rect ? DimHole::Shape::Rect : DimHole::Shape::Ellipse;
    // The renderer's dim covers the output: the dim's own rectangle bounds it.
    ctx.renderer.PushClip(rt->ScreenRect(ctx.camera));
    ctx.renderer.DrawDim(color, hole);
    ctx.renderer.PopClip();
}

} // namespace eng
