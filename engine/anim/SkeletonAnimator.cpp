/*
 * Owns a figure's skeleton and turns its pose into sprite quads. The key, data handle and skin are
 * only stored until Initialize builds a fresh Skeleton from them; playback calls then forward to
 * it, and most quietly do nothing while there is none. AdvanceFrame moves time only, and
 * DrawSkeleton works out the pose before reading any bone or slot.
 */
#include "engine/anim/SkeletonAnimator.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

SkeletonAnimator::~SkeletonAnimator() = default;

void SkeletonAnimator::SetSkeletonDataKey(std::string key) {
    _dataKey = std::move(key);
    // Drops the old handle, since Initialize prefers a handle over the key and would otherwise
    // keep showing the former data.
    _data = nullptr;
}

void SkeletonAnimator::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // The name has to be read before the handle is moved away on the next line.
    _dataKey = data ? data->Name() : std::string();
    _data = std::move(data);
}

void SkeletonAnimator::Initialize() {
    // Set before the lookup, so a failed attempt counts as initialised too; the old skeleton is
    // gone by then as well.
    _initialized = true;
    _skeleton.reset();
    std::shared_ptr<const SkeletonData> data = _data;
    if (!data && !_dataKey.empty()) data = Assets::Get<const SkeletonData>(AssetKind::Skeleton, _dataKey);
    if (!data) {
        // Without any data the figure is simply empty; a key that finds nothing is a fault.
        if (!_dataKey.empty())
            Log::ErrorF("[Skeleton] {}: skeleton data '{}' is not loaded", Describe(), _dataKey);
        return;
    }
    _skeleton = std::make_unique<Skeleton>(
        std::move(data), _initialSkin, [](std::string_view name) { return Assets::FindSpriteShared(name); });
}

bool SkeletonAnimator::HasAnimation(std::string_view name) const {
    return _skeleton && _skeleton->HasAnimation(name);
}

bool SkeletonAnimator::SetAnimation(std::string_view name, bool loop) {
    if (!_skeleton) {
        Log::ErrorF("[Skeleton] {}: no skeleton to play '{}' on", Describe(), name);
        return false;
    }
    if (!_skeleton->SetAnimation(name, loop)) {
        Log::ErrorF("[Skeleton] {}: animation '{}' not found in '{}'", Describe(), name,
                    _skeleton->Data().Name());
        return false;
    }
    return true;
}

void SkeletonAnimator::ClearTracks() {
    if (_skeleton) _skeleton->ClearTracks();
}

std::string_view SkeletonAnimator::CurrentAnimationName() const {
    const AnimationData* a = _skeleton ? _skeleton->CurrentAnimation() : nullptr;
    return a ? std::string_view(a->name) : std::string_view();
}

void SkeletonAnimator::SetTrackTime(float time) {
    if (_skeleton) _skeleton->SetTrackTime(time);
}

void SkeletonAnimator::AdvanceFrame() {
    if (_skeleton) _skeleton->Update(Time::DeltaTime() * _timeScale);
}

void SkeletonAnimator::DrawSkeleton(Renderer& renderer, const Affine2& toScreen, Color tint) const {
    if (!_skeleton || tint.a <= 0) return;
    _skeleton->UpdatePose();
    const SkeletonData& data = _skeleton->Data();
    const auto& slots = data.Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Skeleton::Attachment* a = _skeleton->SlotAttachment(int(i));
        if (!a || !a->sprite) continue;
        const Sprite& sprite = *a->sprite;
        // Applied right to left: attachment to bone, bone to skeleton, skeleton to screen.
        Affine2 m = toScreen * _skeleton->BoneWorld(slots[i].bone) * a->local;
        float scaleX = m.ScaleX(), scaleY = m.ScaleY();
        float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
        // Converts the sprite's own density to skeleton units: 64 wide at 50 per unit, in data
        // with 100 per unit, becomes 128.
        Vec2 size = sprite.NativeSize() * (data.PixelsPerUnit() / ppu);
        // The height stays positive; a mirrored map is expressed through flipY instead.
        float w = size.x * scaleX, h = size.y * std::fabs(scaleY);
        if (w <= 0 || h <= 0) continue;
        Vec2 pivot = sprite.pivot;
        bool flipY = scaleY < 0;
        // The pivot is mirrored along with the picture, so 0.25 becomes 0.75 and the same spot of
        // the sprite stays on the attachment point.
        if (flipY) pivot.y = 1 - pivot.y;
        // Places the rectangle so that its pivot lands on (m.tx, m.ty): with tx 100, w 40 and
        // pivot.x 0.5 the left edge is 80.
        QuadDraw quad = sprite.Quad({m.tx - pivot.x * w, m.ty - pivot.y * h, w, h}, tint);
        quad.rotation = m.Rotation();
        quad.pivot = pivot;
        quad.flipY = flipY;
        renderer.DrawQuad(quad);
    }
}

} // namespace eng
