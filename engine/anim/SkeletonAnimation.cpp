/*
 * Ties a figure to the object life cycle and the world pass. Enabling puts it in a shared list,
 * which the static collector walks to emit one sortable item per drawable figure. The pass then
 * calls back into DrawWorld, which turns the object's transform and the camera into one affine map
 * for the shared drawing code.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/world/EnabledList.h"
#include "engine/world/WorldRenderer.h"

namespace eng {

void SkeletonAnimation::Awake() {
    // A figure already initialised by hand keeps its skeleton. The starting animation comes second
    // because it needs a skeleton to play on.
    if (!IsInitialized() && !SkeletonDataKey().empty()) Initialize();
    if (!_startAnimation.empty() && GetSkeleton()) SetAnimation(_startAnimation, _startLoop);
}

void SkeletonAnimation::OnEnable() {
    WorldRenderer::AddCollector(&SkeletonAnimation::CollectDraws);
    EnabledList<SkeletonAnimation>::Add(this);
}

void SkeletonAnimation::OnDisable() {
    EnabledList<SkeletonAnimation>::Remove(this);
}

std::string SkeletonAnimation::Describe() const {
    return GetGameObject() ? "'" + GetGameObject()->Path() + "'" : "a detached figure";
}

void SkeletonAnimation::CollectDraws(const OrthoCamera& camera, std::vector<WorldDrawItem>& out) {
    for (const auto& ref : EnabledList<SkeletonAnimation>::Items()) {
        const SkeletonAnimation* s = ref.Get();
        if (!s || !s->GetSkeleton() || !s->IsActiveAndEnabled()) continue;
        out.push_back({s->SortKey(*s->GetGameObject(), camera), s});
    }
}

void SkeletonAnimation::DrawWorld(Renderer& renderer, const OrthoCamera& camera) const {
    const Transform& t = GetTransform();
    const Skeleton* skeleton = GetSkeleton();
    if (!skeleton) return;
    // Skeleton units -> world (the data's units per world unit) -> screen pixels.
    float unit = 1 / skeleton->Data().PixelsPerUnit();
    Vec2 o = camera.WorldToScreen(t.TransformPoint({0, 0, 0})).XY();
    // Subtracting the mapped origin leaves the pure axis step: an origin at (400, 300) and an x
    // point at (402, 300) give ex = (2, 0), the first column of the map.
    Vec2 ex = camera.WorldToScreen(t.TransformPoint({unit, 0, 0})).XY() - o;
    Vec2 ey = camera.WorldToScreen(t.TransformPoint({0, unit, 0})).XY() - o;
    DrawSkeleton(renderer, {ex.x, ey.x, ex.y, ey.y, o.x, o.y}, _color);
}

} // namespace eng
