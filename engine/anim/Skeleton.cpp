/*
 * Plays one animation at a time over shared skeleton data and works out each bone's world
 * transform and each slot's visible attachment. The constructor gathers the attachments and
 * resolves their names to indexes, so posing needs no name lookups. SetAnimation, ClearTracks,
 * SetTrackTime and Update only change the clock or the animation and set _dirty; UpdatePose then
 * does the work, so bones and slots show the old pose until it is called.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/Redraw.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

Affine2 Affine2::FromPlacement(float x, float y, float rotation, float scaleX, float scaleY) {
    float r = rotation * DEG2RAD;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
}

float Affine2::Rotation() const {
    return std::atan2(c, a) * RAD2DEG;
}

float Affine2::ScaleX() const {
    return std::sqrt(a * a + c * c);
}

float Affine2::ScaleY() const {
    float sx = ScaleX();
    // Dividing the determinant by the x scale keeps the sign: scales 2 and -3 give -6 / 2 = -3. A
    // mirrored x instead reads as a half turn with a negative y scale. With no x scale, only the
    // length of the y axis is left.
    return sx > 0 ? (a * d - b * c) / sx : std::sqrt(b * b + d * d);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, std::string_view skin,
                   const SpriteLookup& lookup)
    : _data(std::move(data)), _skin(skin) {
    const SkinData* chosen = _data->FindSkin(skin);
    if (!chosen) {
        Log::ErrorF("[Skeleton] '{}' has no skin '{}'; the default skin is used", _data->Name(), skin);
        _skin = std::string(SkeletonData::DEFAULT_SKIN);
    } else {
        AddAttachments(*chosen, lookup);
    }
    // Added second, so the default skin only fills gaps: AddAttachments skips a slot and name the
    // chosen skin already supplied.
    if (const SkinData* fallback = _data->DefaultSkin(); fallback && fallback != chosen)
        AddAttachments(*fallback, lookup);

    const auto& slots = _data->Slots();
    // -1 stands for an empty slot. The names are looked up in _attachments, so both skins must
    // have been added by now.
    _slotSetup.resize(slots.size(), -1);
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].attachment.empty()) _slotSetup[i] = FindAttachment(int(i), slots[i].attachment);
    _slotCurrent = _slotSetup;

    // Finds the largest number of attachment keys in one animation. With animations of 5 and 8
    // keys, room for 8 is reserved, and SetAnimation can refill the list without allocating.
    size_t keys = 0;
    for (const AnimationData& a : _data->Animations()) {
        size_t n = 0;
        for (const SlotTimeline& s : a.slots)
            n += s.keys.size();
        keys = std::max(keys, n);
    }
    _keyAttachments.reserve(keys);
    _locals.resize(_data->Bones().size());
    _world.resize(_data->Bones().size());
    UpdatePose();
}

void Skeleton::AddAttachments(const SkinData& skin, const SpriteLookup& lookup) {
    for (const SkinEntry& e : skin.entries) {
        if (FindAttachment(e.slot, e.name) >= 0) continue;
        Attachment a;
        a.slot = e.slot;
        a.name = e.name;
        // Points into the skeleton data, which _data keeps alive.
        a.data = &e.attachment;
        // An attachment whose sprite is missing is still added, with a null sprite, so it also
        // blocks the default skin's entry of the same slot and name.
        a.sprite = lookup ? lookup(e.attachment.sprite) : nullptr;
        if (!a.sprite)
            Log::WarningF("[Skeleton] '{}' skin '{}': sprite '{}' is not loaded", _data->Name(), skin.name,
                          e.attachment.sprite);
        const AttachmentData& d = e.attachment;
        a.local = Affine2::FromPlacement(d.x, d.y, d.rotation, d.scaleX, d.scaleY);
        _attachments.push_back(std::move(a));
    }
}

int Skeleton::FindAttachment(int slot, std::string_view name) const {
    for (size_t i = 0; i < _attachments.size(); ++i)
        if (_attachments[i].slot == slot && _attachments[i].name == name) return int(i);
    return -1;
}

bool Skeleton::SetAnimation(std::string_view name, bool loop) {
    const AnimationData* animation = _data->FindAnimation(name);
    // An unknown name changes nothing, and the current animation plays on.
    if (!animation) return false;
    _animation = animation;
    _loop = loop;
    _time = 0;
    Redraw::Mark();
    _keyAttachments.clear();
    // Flattens the keys slot by slot in the order UpdatePose walks them, so the two loops must
    // stay alike. An empty name gives -1, which hides the slot.
    for (const SlotTimeline& s : animation->slots)
        for (const AttachmentKey& k : s.keys)
            _keyAttachments.push_back(k.attachment.empty() ? -1 : FindAttachment(s.slot, k.attachment));
    _dirty = true;
    return true;
}

void Skeleton::ClearTracks() {
    _animation = nullptr;
    _loop = false;
    _time = 0;
    _keyAttachments.clear();
    _dirty = true;
    Redraw::Mark();
}

void Skeleton::SetTrackTime(float time) {
    _time = std::max(time, 0.0f);
    // A looping time is left as given, even past the end; AnimationTime wraps it when the pose is
    // built.
    if (_animation && !_loop) _time = std::min(_time, _animation->duration);
    _dirty = true;
    Redraw::Mark();
}

void Skeleton::Update(float delta) {
    if (!_animation || delta <= 0) return;
    float duration = _animation->duration;
    float was = _time;
    _time += delta;
    // With a duration of 2, a time of 1.9 and a delta of 0.3, a loop goes on at 0.2 while a single
    // run stops at 2.
    if (!_loop)
        _time = std::min(_time, duration);
    else if (duration > 0 && _time >= duration)
        _time = std::fmod(_time, duration);
    // Once a single run has reached its end the time stands still, and no further pose or redraw
    // is requested.
    if (_time == was) return;
    _dirty = true;
    // A looping animation is idle motion, drawn at the ambient rate.
    if (_loop)
        Redraw::MarkAmbient();
    else
        Redraw::Mark();
}

float Skeleton::AnimationTime() const {
    // Requires an animation. A loop of zero length stays at 0, since fmod by zero gives no number.
    float duration = _animation->duration;
    if (_loop) return duration > 0 ? std::fmod(_time, duration) : 0;
    return std::min(_time, duration);
}

void Skeleton::UpdatePose() {
    if (!_dirty) return;
    _dirty = false;
    const auto& bones = _data->Bones();
    // Each pose starts again from the setup values, because the keys below are offsets and factors
    // that would otherwise pile up from call to call.
    for (size_t i = 0; i < bones.size(); ++i)
        _locals[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
    std::copy(_slotSetup.begin(), _slotSetup.end(), _slotCurrent.begin());

    if (_animation) {
        float t = AnimationTime();
        for (const BoneTimeline& tl : _animation->bones) {
            if (tl.keys.empty()) continue;
            int i = 0;
            float u = 0;
            FindSegment(tl.keys.data(), int(tl.keys.size()), t, i, u);
            const BoneKey& k0 = tl.keys[size_t(i)];
            // At the last key this is the same key again, so the value holds.
            const BoneKey& k1 = tl.keys[std::min(size_t(i) + 1, tl.keys.size() - 1)];
            // Keys of 10 and 30 with u = 0.25 give 15. Angles are blended as plain numbers:
            // halfway from 350 to 10 is 180, not 0.
            float va = k0.a + (k1.a - k0.a) * u;
            float vb = k0.b + (k1.b - k0.b) * u;
            BoneLocal& l = _locals[size_t(tl.bone)];
            switch (tl.channel) {
            case BoneChannel::Rotate:
                l.rotation += va;
                break;
            case BoneChannel::Translate:
                l.x += va;
                l.y += vb;
                break;
            case BoneChannel::Scale:
                l.scaleX *= va;
                l.scaleY *= vb;
                break;
            }
        }
        size_t key = 0;
        for (const SlotTimeline& s : _animation->slots) {
            // -2 means no key has been reached yet and keeps the setup attachment, whereas -1 is a
            // key that hides the slot.
            int shown = -2;
            for (const AttachmentKey& k : s.keys) {
                if (k.time <= t) shown = _keyAttachments[key];
                // Counts keys later than t too, to stay in step with the flattened list.
                ++key;
            }
            if (shown != -2) _slotCurrent[size_t(s.slot)] = shown;
        }
    }

    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneLocal& l = _locals[i];
        Affine2 local = Affine2::FromPlacement(l.x, l.y, l.rotation, l.scaleX, l.scaleY);
        // Reads the parent's transform from this same pass, so parents must come before their
        // children in the bone list.
        _world[i] = bones[i].parent >= 0 ? _world[size_t(bones[i].parent)] * local : local;
    }
}

const Skeleton::Attachment* Skeleton::SlotAttachment(int slot) const {
    if (slot < 0 || size_t(slot) >= _slotCurrent.size()) return nullptr;
    // Reflects the last UpdatePose, not a time or animation set since.
    int index = _slotCurrent[size_t(slot)];
    return index >= 0 ? &_attachments[size_t(index)] : nullptr;
}

} // namespace eng
