#pragma once
/// Tween builders for a Transform: position, scale, rotation, paths, punch and shake.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

/// How an Euler rotation tween turns.
enum class RotateMode : uint8_t {
    Shortest,     // each axis the short way round (never more than 180 degrees)
    Full,         // the whole difference: 0 to 720 turns twice
    AddAboutAxis, // adds the given angles about the start rotation's own axes
};

// Each tween targets (and is guarded by) the transform's game object: KillByTarget(gameObject) reaches it.
namespace Tweens {

TweenHandle Move(Transform& transform, Vec3 end, float duration);
TweenHandle MoveX(Transform& transform, float end, float duration);
TweenHandle MoveY(Transform& transform, float end, float duration);
TweenHandle MoveZ(Transform& transform, float end, float duration);
TweenHandle LocalMove(Transform& transform, Vec3 end, float duration);
TweenHandle LocalMoveX(Transform& transform, float end, float duration);
TweenHandle LocalMoveY(Transform& transform, float end, float duration);
TweenHandle LocalMoveZ(Transform& transform, float end, float duration);

/// Local scale.
TweenHandle Scale(Transform& transform, Vec3 end, float duration);
TweenHandle Scale(Transform& transform, float uniform, float duration);
TweenHandle ScaleX(Transform& transform, float end, float duration);
TweenHandle ScaleY(Transform& transform, float end, float duration);
TweenHandle ScaleZ(Transform& transform, float end, float duration);

/// Euler degrees, world or local.
TweenHandle Rotate(Transform& transform, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
TweenHandle LocalRotate(Transform& transform, Vec3 euler, float duration,
                        RotateMode mode = RotateMode::Shortest);
TweenHandle RotateQuaternion(Transform& transform, Quat end, float duration);
TweenHandle LocalRotateQuaternion(Transform& transform, Quat end, float duration);

/// A Catmull-Rom curve from the current position through `points`, at an even speed along it.
TweenHandle Path(Transform& transform, std::vector<Vec3> points, float duration);
TweenHandle LocalPath(Transform& transform, std::vector<Vec3> points, float duration);

/// Swings the local position or scale toward start + `punch` and back, `vibrato` swings in all, settling at
/// the start. `elasticity` (0..1) is how far it swings past the start the other way. Linear ease by default.
TweenHandle PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1);
TweenHandle PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                       float elasticity = 1);

/// Shakes the local position or scale by up to `strength` per axis, `vibrato` shakes in all, back at the
/// start. `randomness` (0..180): 0 alternates sides strictly, 180 is fully random. `fadeOut` shrinks the
/// shakes.
TweenHandle ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
TweenHandle ShakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

} // namespace Tweens
} // namespace eng
