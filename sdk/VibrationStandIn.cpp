/*
 * Turns a vibration into a stored duration, a log line and an edge flash, ignoring lengths of zero
 * or less.
 */
#include "sdk/VibrationStandIn.h"

#include "engine/base/Log.h"
#include "engine/render/EdgeFlash.h"

namespace sdk {

void VibrationStandIn::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    _durations.push_back(milliseconds);
    eng::Log::InfoF("[Vibration] {} ms", milliseconds);
    eng::EdgeFlash::Trigger(milliseconds);
}

} // namespace sdk
