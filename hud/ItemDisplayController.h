#pragma once
/// Flies one reward icon: it pops out a little away from its target, then travels to it straight or along a
/// random arc, and goes back to its pool when it arrives.
#include <functional>

#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"

class ItemDisplay;

/// Screen points in pixels; seconds of game time.
struct ItemMoveParams {
    eng::Vec3 startPos;
    eng::Vec3 targetPos;
    float duration = 0.5f;
    float curveStrength = 1;
    bool autoCurve = true;
};

class ItemDisplayController {
public:
    static constexpr float APPEAR_DURATION = 0.3f;
    static constexpr float APPEAR_RADIUS = 0.5f;
    static constexpr float APPEAR_SPREAD_ANGLE = 30;
    static constexpr float APPEAR_SCALE = 1.25f;
    static constexpr float ARC_HEIGHT = 0.15f;

    explicit ItemDisplayController(ItemDisplay* display) : _display(display) {}

    /// A running flight is dropped without completing; onComplete runs after the icon went back to its pool.
    void MoveTo(const ItemMoveParams& param, std::function<void()> onComplete);
    bool IsMoving() const { return _isMoving; }
    /// Drops the flight where it is; its completion does not run.
    void Stop();

    /// Where the icon pops out to: APPEAR_RADIUS from start, away from the target (turned by `angle` degrees
    /// about the screen's z axis); start itself when the two nearly coincide.
    static eng::Vec3 AppearTarget(eng::Vec3 start, eng::Vec3 target, float angle);
    /// The arc's middle point: the midpoint raised along the screen's up axis by the distance times
    /// `signedStrength` times ARC_HEIGHT.
    static eng::Vec3 ArcMiddle(eng::Vec3 from, eng::Vec3 to, float signedStrength);

private:
    void Fly(const ItemMoveParams& param, std::function<void()> onComplete);

    ItemDisplay* _display;
    eng::SequenceHandle _sequence;
    eng::TweenHandle _tween;
    bool _isMoving = false;
};
