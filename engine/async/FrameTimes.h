#pragma once
/// The frame clocks the loop hands to the task scheduler each frame.
#include <cstdint>

namespace eng {

struct FrameTimes {
    /// Seconds this frame in game time: unscaled delta times the global time scale (0 while time stands
    /// still).
    double scaledDelta = 0;
    /// Seconds this frame in real time (clamped by the loop).
    double unscaledDelta = 0;
    double scaledTime = 0;
    double unscaledTime = 0;
    int64_t frameCount = 0;
};

} // namespace eng
