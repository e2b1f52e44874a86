#pragma once
/// Injectable clocks: UTC wall time for game rules and a monotonic clock for throttles and time-outs.
#include <cstdint>
#include <functional>

namespace eng {

/// UTC now. Game code never reads the system clock directly; tests set and advance this one.
class UtcClock {
public:
    /// 100-ns ticks since 0001-01-01 00:00 UTC (the reference platform's DateTime ticks).
    static int64_t NowTicks();
    /// Milliseconds since 1970-01-01 UTC.
    static int64_t NowUnixMs();
    /// Replace the source of now (tests); nullptr restores the system clock.
    static void SetSource(std::function<int64_t()> ticksSource);
    /// Freeze the clock at a fixed tick value (tests); Advance moves it.
    static void Freeze(int64_t ticks);
    static void Advance(int64_t ticks);
    static bool IsFrozen();
    static void UseSystem();

    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_MS = 10'000;
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
};

/// Seconds from an arbitrary origin that never go backwards; tests drive it from the frame steps.
class MonotonicClock {
public:
    static double NowSeconds();
    /// Replace the source (tests); nullptr restores the steady system clock.
    static void SetSource(std::function<double()> source);
};

} // namespace eng
