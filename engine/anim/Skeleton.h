#pragma once
/// One figure's pose over shared skeleton data: its skin's attachments with their sprites, the animation on
/// track 0 with its time, and the bone transforms and slot attachments that time gives.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/base/Math.h"

namespace eng {

struct Sprite;

/// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    /// This map applied after o.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    /// Translate, then rotate (degrees, counter-clockwise), then scale, as a bone's local placement.
    static Affine2 FromPlacement(float x, float y, float rotation, float scaleX, float scaleY);
    /// Degrees of the mapped x axis.
    float Rotation() const;
    float ScaleX() const;
    /// Negative when the map mirrors.
    float ScaleY() const;
};

class Skeleton {
public:
    /// Finds a sprite by name; null when there is none.
    using SpriteLookup = std::function<std::shared_ptr<const Sprite>(std::string_view name)>;

    /// One attachment the skin offers a slot, with its sprite (null when the sprite was not found).
    struct Attachment {
        int slot = 0;
        std::string_view name;
        const AttachmentData* data = nullptr;
        std::shared_ptr<const Sprite> sprite;
        Affine2 local;
    };

    /// The skin's attachments, completed by the default skin's; an unknown skin logs an error and leaves the
    /// default skin alone. Sprites the lookup lacks are logged once and draw nothing.
    Skeleton(std::shared_ptr<const SkeletonData> data, std::string_view skin, const SpriteLookup& lookup);

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& DataHandle() const { return _data; }
    /// The skin in use: the one asked for, or "default" when that one is missing.
    const std::string& SkinName() const { return _skin; }

    bool HasAnimation(std::string_view name) const { return _data->FindAnimation(name) != nullptr; }
    /// Replaces what track 0 plays, from its start. False, and nothing changes, without such an animation.
    bool SetAnimation(std::string_view name, bool loop);
    /// Back to the bind pose with nothing playing.
    void ClearTracks();
    const AnimationData* CurrentAnimation() const { return _animation; }
    bool Loop() const { return _loop; }
    /// Seconds into the current animation (a looping one wraps).
    float TrackTime() const { return _time; }
    void SetTrackTime(float time);
    /// Moves the track on by delta seconds; a non-looping animation stops at its end and holds its last pose.
    void Update(float delta);

    /// Brings bone transforms and slot attachments up to the track's time (does nothing when unchanged).
    void UpdatePose();
    /// A bone's transform in skeleton space, as of the last UpdatePose.
    const Affine2& BoneWorld(int bone) const { return _world[size_t(bone)]; }
    /// What a slot shows, as of the last UpdatePose; null when hidden.
    const Attachment* SlotAttachment(int slot) const;

private:
    struct BoneLocal {
        float x, y, rotation, scaleX, scaleY;
    };

    int FindAttachment(int slot, std::string_view name) const;
    void AddAttachments(const SkinData& skin, const SpriteLookup& lookup);
    float AnimationTime() const;

    std::shared_ptr<const SkeletonData> _data;
    std::string _skin;
    std::vector<Attachment> _attachments;
    /// Per slot, the index in _attachments of its bind-pose attachment, and of what it shows now (-1: none).
    std::vector<int> _slotSetup;
    std::vector<int> _slotCurrent;
    /// Per key of the current animation's slot timelines (in order), the attachment index it shows.
    std::vector<int> _keyAttachments;
    std::vector<BoneLocal> _locals;
    std::vector<Affine2> _world;
    const AnimationData* _animation = nullptr;
    bool _loop = false;
    float _time = 0;
    bool _dirty = true;
};

} // namespace eng
