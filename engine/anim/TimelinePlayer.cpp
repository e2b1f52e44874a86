/*
 * Moves a clock along a timeline and applies the pose for that time to the bound objects. Setting
 * an asset resolves its track paths once into bindings, and each Update then advances the time and
 * passes it to EvaluateAt, which writes activation, transforms and clips for each binding. The
 * _jump flag links the calls: whatever changes the time or starts play sets it, and the next
 * evaluation uses it up.
 */
#include "engine/anim/TimelinePlayer.h"

#include <algorithm>

#include "engine/anim/KeyCurve.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Needs at least one key, which EvaluateAt checks before calling. At the last key the second index
// is held back, so both ends are the same key and the blend gives its value.
Vec3 Sample(const std::vector<TransformKey>& keys, float time) {
    int i = 0;
    float u = 0;
    FindSegment(keys.data(), int(keys.size()), time, i, u);
    const TransformKey& k0 = keys[size_t(i)];
    const TransformKey& k1 = keys[std::min(size_t(i) + 1, keys.size() - 1)];
    return Vec3::Lerp(k0.value, k1.value, u);
}

bool InRanges(const std::vector<ActiveRange>& ranges, float time) {
    for (const ActiveRange& r : ranges)
        if (time >= r.start && time <= r.end) return true;
    return false;
}

} // namespace

void TimelinePlayer::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
    if (asset == _asset) return;
    _asset = std::move(asset);
    _playing = false;
    _time = 0;
    _jump = true;
    Bind();
}

void TimelinePlayer::SetAssetKey(std::string_view key) {
    auto asset = Assets::Get<const TimelineAsset>(AssetKind::Timeline, key);
    if (!asset)
        Log::ErrorF("[TimelinePlayer] '{}': timeline '{}' is not loaded", GetGameObject()->Path(), key);
    // A missing asset is passed on as null, which stops the player and drops the old bindings.
    SetAsset(std::move(asset));
}

void TimelinePlayer::Bind() {
    _bindings.clear();
    if (!_asset) return;
    Transform& self = GetTransform();
    for (const TimelineTrack& track : _asset->Tracks()) {
        Transform* t = track.path.empty() ? &self : self.Find(track.path);
        if (!t) {
            Log::WarningF("[TimelinePlayer] '{}': timeline '{}' binds '{}', which is not there",
                          GetGameObject()->Path(), _asset->Name(), track.path);
            continue;
        }
        Binding b;
        // The binding points straight into the asset's track list; this stays valid because _asset
        // keeps the asset alive and a change of asset rebuilds the bindings.
        b.track = &track;
        b.target = t->GetGameObject();
        if (!track.clips.empty()) {
            // SkeletonAnimator is not a Component, so it is found by a cast from each component;
            // the first match is used.
            for (Component* c : t->GetGameObject()->GetComponents<Component>())
                if (auto* figure = dynamic_cast<SkeletonAnimator*>(c)) {
                    b.figure = figure;
                    b.figureOwner = c;
                    break;
                }
            if (!b.figure)
                Log::WarningF(
                    "[TimelinePlayer] '{}': timeline '{}' plays clips on '{}', which has no skeleton",
                    GetGameObject()->Path(), _asset->Name(), track.path);
        }
        // A track without a figure is still bound, since its transforms and ranges can apply.
        _bindings.push_back(b);
    }
}

double TimelinePlayer::Duration() const {
    return _asset ? _asset->Duration() : 0;
}

void TimelinePlayer::SetTime(double time) {
    _time = std::clamp(time, 0.0, Duration());
    _jump = true;
}

void TimelinePlayer::Play() {
    if (!_asset) {
        Log::WarningF("[TimelinePlayer] '{}': nothing to play", GetGameObject()->Path());
        return;
    }
    // Calling Play while already playing must not set the flag, or the current clip would restart.
    if (!_playing) _jump = true;
    _playing = true;
}

void TimelinePlayer::Pause() {
    _playing = false;
}

void TimelinePlayer::Stop() {
    _playing = false;
    _time = 0;
    _jump = true;
}

void TimelinePlayer::Evaluate() {
    if (!_asset) return;
    EvaluateAt(_time, _jump);
    _jump = false;
}

void TimelinePlayer::Update() {
    if (!_playing || !_asset) return;
    if (_jump) {
        Evaluate();
        return;
    }
    double duration = Duration();
    // Holding the last pose: nothing changes until the time is set or the player stops.
    if (_time >= duration && _wrapMode == WrapMode::Hold) return;
    _time += Time::DeltaTime();
    if (_time < duration) {
        EvaluateAt(_time, false);
        return;
    }
    // The last frame is shown at the exact duration, not past it: with duration 3, a step from
    // 2.99 to 3.01 shows 3, so a range ending at 3 still includes it.
    EvaluateAt(duration, false);
    if (_wrapMode == WrapMode::Hold) {
        _time = duration;
    } else {
        // The time goes back to 0 without an evaluation, so the last pose stays visible until the
        // next one.
        _playing = false;
        _time = 0;
        _jump = true;
    }
}

void TimelinePlayer::EvaluateAt(double time, bool jump) {
    float t = float(time);
    for (Binding& b : _bindings) {
        GameObject* go = b.target.Get();
        if (!go) continue;
        const TimelineTrack& track = *b.track;
        if (!track.active.empty()) {
            bool on = InRanges(track.active, t);
            if (go->ActiveSelf() != on) go->SetActive(on);
        }
        Transform& tr = go->GetTransform();
        if (!track.position.empty()) {
            Vec3 p = Sample(track.position, t);
            // Taken from the object at each evaluation, so a z set by other code survives.
            if (!track.positionHasZ) p.z = tr.LocalPosition().z;
            tr.SetLocalPosition(p);
        }
        if (!track.rotation.empty()) tr.SetLocalEulerAngles({0, 0, Sample(track.rotation, t).z});
        if (!track.scale.empty()) {
            Vec3 s = Sample(track.scale, t);
            if (!track.scaleHasZ) s.z = tr.LocalScale().z;
            tr.SetLocalScale(s);
        }
        // The figure is a raw pointer, so its component's weak handle must be checked before it is
        // used.
        if (track.clips.empty() || !b.figure || !b.figureOwner.IsAlive()) continue;
        int clip = -1;
        for (size_t i = 0; i < track.clips.size() && track.clips[i].start <= t; ++i)
            clip = int(i);
        // Before the first clip the index is reset, so reaching that clip later counts as entering
        // it.
        if (clip < 0 || (clip == b.clip && !jump)) {
            if (clip < 0) b.clip = -1;
            continue;
        }
        const AnimationClip& c = track.clips[size_t(clip)];
        b.clip = clip;
        // Entering a clip that starts at 2.2 at time 2.5 sets the animation to 0.3. The index is
        // stored beforehand, so an animation that is refused is not tried again on the next frame.
        if (b.figure->SetAnimation(c.animation, c.loop)) b.figure->SetTrackTime(t - c.start);
    }
}

} // namespace eng
