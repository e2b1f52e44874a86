#pragma once
/// When a stand-in's answer arrives: after some main-thread queue drains and, optionally, some real seconds.
namespace sdk {

/// `frames` counts drains of the main-thread queue (one a frame) and is at least one, so an answer never
/// comes inside the call that caused it. With `seconds` > 0 the answer also waits until that much monotonic
/// time has passed (it still arrives in a drain, so on a frame).
struct Delay {
    int frames = 1;
    double seconds = 0;

    static constexpr Delay Frames(int count) { return Delay{count, 0}; }
    static constexpr Delay Seconds(double s) { return Delay{1, s}; }
};

} // namespace sdk
