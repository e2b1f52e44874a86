/*
 * Lists and draws sprites in the world. CollectDraws turns the enabled renderers that have a
 * sprite into keyed draw items, and DrawWorld projects one renderer's sprite to a pixel rectangle.
 * Bounds stays in world units and encloses the sprite after flip, scale and rotation.
 */
#include "engine/world/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/world/EnabledList.h"

namespace eng {

void SpriteRenderer::OnEnable() {
    EnabledList<SpriteRenderer>::Add(this);
}

void SpriteRenderer::OnDisable() {
    EnabledList<SpriteRenderer>::Remove(this);
}

Rect SpriteRenderer::Bounds() const {
    const Transform& t = GetTransform();
    if (!_sprite) {
        Vec3 p = t.Position();
        return {p.x, p.y, 0, 0};
    }
    Rect local = _sprite->LocalBounds();
    // Mirrors the box about local x = 0: a box from -1 to 2 becomes -2 to 1, so x = -1 with w = 3
    // turns into -2.
    if (_flipX) local.x = -(local.x + local.w);
    if (_flipY) local.y = -(local.y + local.h);
    const Vec3 corners[4] = {{local.x, local.y, 0},
                             {local.XMax(), local.y, 0},
                             {local.x, local.YMax(), 0},
                             {local.XMax(), local.YMax(), 0}};
    // All four corners are needed, since under rotation any of them can be the outermost.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vec3& c : corners) {
        Vec3 w = t.TransformPoint(c);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::CollectDraws(const OrthoCamera& camera, std::vector<WorldDrawItem>& out) {
    for (const auto& ref : EnabledList<SpriteRenderer>::Items()) {
        const SpriteRenderer* r = ref.Get();
        if (!r || !r->_sprite || !r->IsActiveAndEnabled()) continue;
        out.push_back({r->SortKey(*r->GetGameObject(), camera), r});
    }
}

void SpriteRenderer::DrawWorld(Renderer& renderer, const OrthoCamera& camera) const {
    if (!_sprite) return;
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    // A negative scale mirrors like a flip.
    bool flipX = _flipX != (scale.x < 0);
    bool flipY = _flipY != (scale.y < 0);
    float ppu = camera.PixelsPerUnit();
    // Uses the scale's magnitude because its sign has already gone into the flips.
    Vec2 size = _sprite->WorldSize().Scale({std::fabs(scale.x), std::fabs(scale.y)}) * ppu;
    Vec2 pivot = _sprite->pivot;
    // The pivot is mirrored with the picture, 0.25 becoming 0.75, so the same point of the sprite
    // stays on the object's position.
    if (flipX) pivot.x = 1 - pivot.x;
    if (flipY) pivot.y = 1 - pivot.y;
    Vec3 at = camera.WorldToScreen(t.Position());
    QuadDraw quad = _sprite->Quad({at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y}, _color);
    quad.rotation = t.EulerAngles().z;
    quad.pivot = pivot;
    quad.flipX = flipX;
    quad.flipY = flipY;
    ApplyReveal(quad);
    renderer.DrawQuad(quad);
}

} // namespace eng
