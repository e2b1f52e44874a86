#pragma once
/// Frame clocks: scaled and unscaled delta and time since start, the global time scale and the frame count.
#include <cstdint>

namespace eng {

class Time {
public:
    static float DeltaTime() { return float(_deltaTime); }
    static float UnscaledDeltaTime() { return float(_unscaledDeltaTime); }
    static double TimeSinceStart() { return _time; }
    static double UnscaledTime() { return _unscaledTime; }
    static int64_t FrameCount() { return _frameCount; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    /// Measured frame deltas are clamped to this (tests stepping a chosen delta bypass it).
    static float MaximumDeltaTime() { return _maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    friend class Engine;
    static void Reset() {
        _deltaTime = _unscaledDeltaTime = _time = _unscaledTime = 0;
        _frameCount = 0;
        _timeScale = 1;
    }
    static void Advance(double unscaledDelta) {
        _unscaledDeltaTime = unscaledDelta;
        _deltaTime = unscaledDelta * _timeScale;
        _unscaledTime += unscaledDelta;
        _time += _deltaTime;
        ++_frameCount;
    }
    static inline double _deltaTime = 0, _unscaledDeltaTime = 0, _time = 0, _unscaledTime = 0;
    static inline int64_t _frameCount = 0;
    static inline float _timeScale = 1;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline int _targetFrameRate = 60;
};

} // namespace eng
