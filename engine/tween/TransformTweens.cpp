/*
 * Builds tweens that read and write a Transform through getter and setter pairs. A public builder
 * picks a pair, world or local, and a track kind, packs the end value and passes them to Make,
 * which creates the tween and targets it at the game object. Single axes, Euler rotations, paths
 * and oscillations go through their own helpers first, because they need a different accessor or
 * extra track settings. The builders do not read the start value; Tween captures it when the tween
 * first moves.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {
namespace {

// The target ties the tween to the game object's life: Tween stops applying values and kills the
// tween once that object is gone. The accessors rely on this, as they hold a plain Transform
// pointer.
TweenHandle Make(Transform& tr, TrackKind kind, TweenAccessors accessors, const TweenValue& end,
                 float duration) {
    return detail::Make(kind, std::move(accessors), end, duration)
        .SetTarget(static_cast<const Object*>(tr.GetGameObject()));
}

// Callers name T themselves, because it cannot be deduced from the lambdas they pass.
template <class T> TweenAccessors Access(std::function<T()> get, std::function<void(T)> set) {
    return TweenAccessors(TweenAccessor<T>{std::move(get), std::move(set)});
}

TweenAccessors WorldPosition(Transform* t) {
    return Access<Vec3>([t] { return t->Position(); }, [t](Vec3 v) { t->SetPosition(v); });
}
TweenAccessors LocalPosition(Transform* t) {
    return Access<Vec3>([t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); });
}
TweenAccessors LocalScale(Transform* t) {
    return Access<Vec3>([t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); });
}
TweenAccessors WorldRotation(Transform* t) {
    return Access<Quat>([t] { return t->Rotation(); }, [t](Quat q) { t->SetRotation(q); });
}
TweenAccessors LocalRotation(Transform* t) {
    return Access<Quat>([t] { return t->LocalRotation(); }, [t](Quat q) { t->SetLocalRotation(q); });
}

/// One component of a Vec3 property, as a float.
template <class Get, class Set> TweenAccessors Axis(Transform* t, int axis, Get get, Set set) {
    // Any axis other than 0 or 1 means z.
    return Access<float>(
        [t, axis, get] {
            Vec3 v = (t->*get)();
            return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        },
        [t, axis, get, set](float x) {
            // Reads the whole vector again at each write and changes one component, so MoveX and
            // MoveY can run together without undoing each other.
            Vec3 v = (t->*get)();
            (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
            (t->*set)(v);
        });
}

// The axis is the world's or the parent's according to `local`, which selects both the getter and
// the setter; mixing the two would read in one space and write in the other.
TweenHandle MoveAxis(Transform& tr, int axis, float end, float duration, bool local) {
    auto accessors = local ? Axis(&tr, axis, &Transform::LocalPosition, &Transform::SetLocalPosition)
                           : Axis(&tr, axis, &Transform::Position, &Transform::SetPosition);
    return Make(tr, TrackKind::Lerp, std::move(accessors), TweenTraits<float>::Pack(end), duration);
}

TweenHandle ScaleAxis(Transform& tr, int axis, float end, float duration) {
    return Make(tr, TrackKind::Lerp, Axis(&tr, axis, &Transform::LocalScale, &Transform::SetLocalScale),
                TweenTraits<float>::Pack(end), duration);
}

// The accessors carry a Quat while the end value is a Vec3 of degrees; the track kind says how the
// two combine, so each mode needs its own kind. A mode other than Shortest or Full is treated as
// adding.
TweenHandle EulerRotate(Transform& tr, TweenAccessors accessors, Vec3 euler, float duration,
                        RotateMode mode) {
    const TrackKind kind = mode == RotateMode::Shortest ? TrackKind::EulerShortest
                           : mode == RotateMode::Full   ? TrackKind::EulerFull
                                                        : TrackKind::EulerAdd;
    return Make(tr, kind, std::move(accessors), TweenTraits<Vec3>::Pack(euler), duration);
}

// A path has no single end value, so an empty one is passed and the points go to the track
// straight after, before the tween is first stepped. If the handle does not resolve, the points
// are dropped and the handle is returned as it is.
TweenHandle MakePath(Transform& tr, TweenAccessors accessors, std::vector<Vec3> points, float duration) {
    TweenHandle h = Make(tr, TrackKind::Path, std::move(accessors), {}, duration);
    if (Tween* t = h.Resolve()) t->Track().SetPath(std::move(points));
    return h;
}

// Each call moves a shared counter on by a fixed odd step, wrapping at 32 bits, so seeds repeat
// only after 2^32 calls. The start is fixed too: building the same tweens in the same order gives
// the same seeds in every run.
uint32_t NextSeed() {
    static uint32_t seed = 0x5EED;
    return seed += 0x9E3779B9u;
}

// The packed value is the size of the swing, not a place to arrive at. The oscillation settings
// are put on the track before the first step.
TweenHandle Oscillate(Transform& tr, TrackKind kind, TweenAccessors accessors, Vec3 amount, float duration,
                      int vibrato, float elasticity, float randomness, bool fadeOut) {
    TweenHandle h = Make(tr, kind, std::move(accessors), TweenTraits<Vec3>::Pack(amount), duration);
    if (Tween* t = h.Resolve())
        t->Track().SetOscillation(vibrato, elasticity, randomness, fadeOut, NextSeed());
    // Left Unset, the ease would be OutQuad, which would crowd the swings into the early part of
    // the duration. A caller can still set another ease on the returned handle.
    return h.SetEase(Ease::Linear);
}

} // namespace

// The start is wherever the transform is when the tween first moves: built at x = 0 with a delay,
// it begins from x = 5 if something moved it there meanwhile.
TweenHandle Move(Transform& tr, Vec3 end, float duration) {
    return Make(tr, TrackKind::Lerp, WorldPosition(&tr), TweenTraits<Vec3>::Pack(end), duration);
}
TweenHandle MoveX(Transform& tr, float end, float duration) {
    return MoveAxis(tr, 0, end, duration, false);
}
TweenHandle MoveY(Transform& tr, float end, float duration) {
    return MoveAxis(tr, 1, end, duration, false);
}
TweenHandle MoveZ(Transform& tr, float end, float duration) {
    return MoveAxis(tr, 2, end, duration, false);
}
// The end is relative to the parent, so the object keeps following a parent that moves during the
// tween.
TweenHandle LocalMove(Transform& tr, Vec3 end, float duration) {
    return Make(tr, TrackKind::Lerp, LocalPosition(&tr), TweenTraits<Vec3>::Pack(end), duration);
}
TweenHandle LocalMoveX(Transform& tr, float end, float duration) {
    return MoveAxis(tr, 0, end, duration, true);
}
TweenHandle LocalMoveY(Transform& tr, float end, float duration) {
    return MoveAxis(tr, 1, end, duration, true);
}
TweenHandle LocalMoveZ(Transform& tr, float end, float duration) {
    return MoveAxis(tr, 2, end, duration, true);
}

TweenHandle Scale(Transform& tr, Vec3 end, float duration) {
    return Make(tr, TrackKind::Lerp, LocalScale(&tr), TweenTraits<Vec3>::Pack(end), duration);
}
TweenHandle Scale(Transform& tr, float uniform, float duration) {
    return Scale(tr, Vec3{uniform, uniform, uniform}, duration);
}
TweenHandle ScaleX(Transform& tr, float end, float duration) {
    return ScaleAxis(tr, 0, end, duration);
}
TweenHandle ScaleY(Transform& tr, float end, float duration) {
    return ScaleAxis(tr, 1, end, duration);
}
TweenHandle ScaleZ(Transform& tr, float end, float duration) {
    return ScaleAxis(tr, 2, end, duration);
}

TweenHandle Rotate(Transform& tr, Vec3 euler, float duration, RotateMode mode) {
    return EulerRotate(tr, WorldRotation(&tr), euler, duration, mode);
}
TweenHandle LocalRotate(Transform& tr, Vec3 euler, float duration, RotateMode mode) {
    return EulerRotate(tr, LocalRotation(&tr), euler, duration, mode);
}
// A quaternion holds an orientation without a count of turns, so a spin of 720 degrees needs
// Rotate with RotateMode::Full.
TweenHandle RotateQuaternion(Transform& tr, Quat end, float duration) {
    return Make(tr, TrackKind::Slerp, WorldRotation(&tr), TweenTraits<Quat>::Pack(end), duration);
}
TweenHandle LocalRotateQuaternion(Transform& tr, Quat end, float duration) {
    return Make(tr, TrackKind::Slerp, LocalRotation(&tr), TweenTraits<Quat>::Pack(end), duration);
}

// The points are world positions; LocalPath takes them in the parent's space.
TweenHandle Path(Transform& tr, std::vector<Vec3> points, float duration) {
    return MakePath(tr, WorldPosition(&tr), std::move(points), duration);
}
TweenHandle LocalPath(Transform& tr, std::vector<Vec3> points, float duration) {
    return MakePath(tr, LocalPosition(&tr), std::move(points), duration);
}

// Uses the local position, so a punch adds to the movement of a parent. Randomness is fixed at 0
// and fading is on, which leaves vibrato and elasticity to shape it.
TweenHandle PunchPosition(Transform& tr, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Oscillate(tr, TrackKind::Punch, LocalPosition(&tr), punch, duration, vibrato, elasticity, 0, true);
}
TweenHandle PunchScale(Transform& tr, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Oscillate(tr, TrackKind::Punch, LocalScale(&tr), punch, duration, vibrato, elasticity, 0, true);
}

// Elasticity is fixed at 1; the strength of each axis, the randomness and fadeOut shape a shake.
TweenHandle ShakePosition(Transform& tr, float duration, Vec3 strength, int vibrato, float randomness,
                          bool fadeOut) {
    return Oscillate(tr, TrackKind::Shake, LocalPosition(&tr), strength, duration, vibrato, 1, randomness,
                     fadeOut);
}
// The single strength applies to z as well; pass a Vec3 with z = 0 to keep the shake in the xy
// plane.
TweenHandle ShakePosition(Transform& tr, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    return ShakePosition(tr, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform& tr, float duration, Vec3 strength, int vibrato, float randomness,
                       bool fadeOut) {
    return Oscillate(tr, TrackKind::Shake, LocalScale(&tr), strength, duration, vibrato, 1, randomness,
                     fadeOut);
}
TweenHandle ShakeScale(Transform& tr, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
    return ShakeScale(tr, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

} // namespace eng::Tweens
