/*
 * Starts the figure when it wakes and draws it under a screen-space matrix built from its
 * transform. Initialising comes before the starting animation because that needs a skeleton.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    if (!IsInitialized() && !SkeletonDataKey().empty()) Initialize();
    if (!_startAnimation.empty() && GetSkeleton()) SetAnimation(_startAnimation, _startLoop);
}

std::string SkeletonGraphic::Describe() const {
    return GetGameObject() ? "'" + GetGameObject()->Path() + "'" : "a detached figure";
}

void SkeletonGraphic::Draw(UiDrawContext& ctx) {
    const Skeleton* skeleton = GetSkeleton();
    if (!skeleton) return;
    const Transform& t = GetTransform();
    // With scale 1 and 50 pixels per unit, one skeleton unit spans 1 * 100 / 50 = 2 UI units.
    float unit = _scale * 100 / skeleton->Data().PixelsPerUnit();
    Vec2 o = UiWorldToScreen(t.TransformPoint({0, 0, 0}), ctx.camera);
    Vec2 ex = UiWorldToScreen(t.TransformPoint({unit, 0, 0}), ctx.camera) - o;
    Vec2 ey = UiWorldToScreen(t.TransformPoint({0, unit, 0}), ctx.camera) - o;
    DrawSkeleton(ctx.renderer, {ex.x, ey.x, ex.y, ey.y, o.x, o.y}, DrawColor(ctx));
}

} // namespace eng
