/*
 * Animates one icon in two phases: it pops out a short way from its start, then flies to the
 * target while shrinking or growing to normal size. MoveTo plays the first phase and its
 * completion starts Fly, whose completion gives the icon back and then calls the caller. Both
 * phases share one sequence handle, so Stop can end whichever is running. The controller must
 * outlive its sequences, since their callbacks use it directly.
 */
#include "hud/ItemDisplayController.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hud/ItemDisplay.h"

namespace {

constexpr float MIN_DISTANCE = 0.00001f;
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

float Length(eng::Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// The icon first recoils away from its target. From (300, 400) with the target at (0, 0) the
// distance is 500 and the direction (0.6, 0.8); an angle of 90 turns it to (-0.8, 0.6) in the
// screen plane. When start and target coincide there is no direction, and dividing by the length
// would fail, so the start is returned.
eng::Vec3 ItemDisplayController::AppearTarget(eng::Vec3 start, eng::Vec3 target, float angle) {
    const eng::Vec3 away = start - target;
    const float length = Length(away);
    if (length < MIN_DISTANCE) return start;
    eng::Vec3 d = away * (1.0f / length);
    if (angle != 0) {
        const float c = std::cos(angle * DEG_TO_RAD), s = std::sin(angle * DEG_TO_RAD);
        d = {d.x * c - d.y * s, d.x * s + d.y * c, d.z};
    }
    return start + d * APPEAR_RADIUS;
}

// The bend grows with the distance: between points 500 apart the midpoint moves 500 *
// signedStrength * ARC_HEIGHT along y, up for a positive strength and down for a negative one.
eng::Vec3 ItemDisplayController::ArcMiddle(eng::Vec3 from, eng::Vec3 to, float signedStrength) {
    eng::Vec3 middle = (from + to) * 0.5f;
    middle.y += Length(to - from) * signedStrength * ARC_HEIGHT;
    return middle;
}

void ItemDisplayController::MoveTo(const ItemMoveParams& param, std::function<void()> onComplete) {
    // Without a live icon nothing is played and onComplete is not called, so a caller that waits
    // needs its own time limit.
    if (!_display || !_display->GetGameObject()) return;
    if (_isMoving) {
        _tween.Kill(false);
        _sequence.Kill(false);
    }
    _isMoving = true;
    eng::Transform& t = _display->GetTransform();
    t.SetPosition(param.startPos);
    t.SetLocalScale({0, 0, 0});

    const float angle =
        param.autoCurve ? 0.0f : eng::Random::Range(-APPEAR_SPREAD_ANGLE, APPEAR_SPREAD_ANGLE);
    const eng::Vec3 appear = AppearTarget(param.startPos, param.targetPos, angle);
    _sequence.Kill(false);
    _sequence = eng::Tweens::Sequence()
                    .Join(eng::Tweens::Scale(t, APPEAR_SCALE, APPEAR_DURATION).SetEase(eng::Ease::OutBack))
                    .Join(eng::Tweens::Move(t, appear, APPEAR_DURATION).SetEase(eng::Ease::OutQuad))
                    .SetLink(_display->GetGameObject());
    // The shared holder lets the callback move the function out, which a plain capture would not
    // allow in a non-mutable lambda.
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    // Copied because the caller's parameters may be gone when the first phase ends.
    ItemMoveParams flight = param;
    _sequence.OnComplete([this, flight, done] { Fly(flight, std::move(*done)); });
}

void ItemDisplayController::Fly(const ItemMoveParams& param, std::function<void()> onComplete) {
    if (!_display || !_display->GetGameObject()) return;
    eng::Transform& t = _display->GetTransform();
    const eng::Vec3 from = t.Position();
    if (param.autoCurve) {
        _tween = eng::Tweens::Move(t, param.targetPos, param.duration).SetEase(eng::Ease::InOutQuad);
    } else {
        // An even chance sends the arc to either side, so icons of one group spread out.
        const float strength = eng::Random::Value() > 0.5f ? param.curveStrength : -param.curveStrength;
        _tween = eng::Tweens::Path(t, {ArcMiddle(from, param.targetPos, strength), param.targetPos},
                                   param.duration)
                     .SetEase(eng::Ease::InOutQuad);
    }
    // Normal size is reached halfway: a flight of 0.5 seconds scales for 0.25.
    _sequence = eng::Tweens::Sequence()
                    .Join(_tween)
                    .Join(eng::Tweens::Scale(t, 1.0f, param.duration * 0.5f).SetEase(eng::Ease::InOutSine))
                    .SetLink(_display->GetGameObject());
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    ItemDisplay* display = _display;
    _sequence.OnComplete([this, display, done] {
        _isMoving = false;
        // Deactivating the icon reports its quantity, so this comes before the caller's callback,
        // which may rely on the share being counted.
        display->Destroy();
        if (*done) (*done)();
    });
}

// The icon stays where it is and is not given back to its pool; that is left to the caller.
void ItemDisplayController::Stop() {
    _tween.Kill(false);
    _sequence.Kill(false);
    _isMoving = false;
}
