/*
 * Gives canvas graphics their shared geometry and colour: hit tests bring the screen point into
 * local space, while Place takes a local rectangle out to the screen.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

// Layout and hit tests read the rectangle, so it is ensured here; an existing one is kept.
void Graphic::Awake() {
    GetGameObject()->GetOrAddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::FindNearest(GetGameObject());
}

bool Graphic::HitTest(Vec2 screen, const OrthoCamera* camera) const {
    RectTransform* rt = GetRectTransform();
    Vec2 local;
    return rt && rt->ScreenToLocal(screen, camera, local) && rt->GetRect().Contains(local);
}

// Three corners suffice, since width, height and centre follow from two edges. A 100 by 50
// rectangle shown at double size gives a 200 by 100 box and a pixel scale of 2.
ScreenPlacement Graphic::Place(const Rect& local, const OrthoCamera* camera) const {
    const Transform& t = GetTransform();
    Vec2 bl = UiWorldToScreen(t.TransformPoint({local.x, local.y, 0}), camera);
    Vec2 tl = UiWorldToScreen(t.TransformPoint({local.x, local.YMax(), 0}), camera);
    Vec2 br = UiWorldToScreen(t.TransformPoint({local.XMax(), local.y, 0}), camera);
    Vec2 across = br - bl, up = tl - bl;
    float w = across.Length(), h = up.Length();
    Vec2 center = bl + (across + up) * 0.5f;
    ScreenPlacement p;
    p.dest = {center.x - w / 2, center.y - h / 2, w, h};
    p.rotation = (across.x == 0 && across.y == 0) ? 0 : std::atan2(across.y, across.x) * RAD2DEG;
    // Drops rounding noise so that upright graphics get exactly 0.
    if (std::fabs(p.rotation) < 1e-3f) p.rotation = 0;
    // Height stands in when the local width is zero.
    p.pixelScale = local.w != 0 ? w / std::fabs(local.w) : (local.h != 0 ? h / std::fabs(local.h) : 1);
    return p;
}

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    Color c = _color * _rendererColor;
    c.a *= ctx.groupAlpha;
    return c;
}

} // namespace eng
