#pragma once
/// The hand-in flight every item view plays into an order's slot, on the board and on the event board alike.
#include "engine/async/Task.h"
#include "engine/base/Math.h"

class Entity;

namespace ItemSubmitFlight {

constexpr float DURATION = 0.6f;
/// How much the view grows on its way before it shrinks into the slot.
constexpr float SCALE_TARGET = 2.0f;

/// Swings the view to target growing, shrinks it as it lands and gives it back to the object pool there;
/// a view that went while flying is left alone.
eng::Task<> Fly(Entity& view, eng::Vec3 target);

} // namespace ItemSubmitFlight
