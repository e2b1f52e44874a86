/*
 * Serves UTC ticks and monotonic seconds, each from a process-wide state guarded by its own mutex.
 * For UTC a frozen value wins over an injected source, which wins over the system clock; SetSource
 * and UseSystem both end a freeze. Sources are called with the mutex held, so a source must not
 * call back into the same clock.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace eng {
namespace {

struct UtcState {
    std::mutex mutex;
    std::function<int64_t()> source;
    bool frozen = false;
    int64_t frozenTicks = 0;
};
UtcState& Utc() {
    static UtcState s;
    return s;
}

struct MonoState {
    std::mutex mutex;
    std::function<double()> source;
};
MonoState& Mono() {
    static MonoState s;
    return s;
}

int64_t SystemTicks() {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return UtcClock::UNIX_EPOCH_TICKS + ns / 100;
}

} // namespace

int64_t UtcClock::NowTicks() {
    UtcState& s = Utc();
    std::lock_guard lock(s.mutex);
    if (s.frozen) return s.frozenTicks;
    if (s.source) return s.source();
    return SystemTicks();
}

int64_t UtcClock::NowUnixMs() { return (NowTicks() - UNIX_EPOCH_TICKS) / TICKS_PER_MS; }

void UtcClock::SetSource(std::function<int64_t()> ticksSource) {
    std::lock_guard lock(Utc().mutex);
    Utc().frozen = false;
    Utc().source = std::move(ticksSource);
}

void UtcClock::Freeze(int64_t ticks) {
    std::lock_guard lock(Utc().mutex);
    Utc().frozen = true;
    Utc().frozenTicks = ticks;
}

void UtcClock::Advance(int64_t ticks) {
    UtcState& s = Utc();
    std::lock_guard lock(s.mutex);
    if (!s.frozen) {
        // Advancing a running clock freezes it at the advanced value so tests stay exact.
        s.frozenTicks = (s.source ? s.source() : SystemTicks());
        s.frozen = true;
    }
    // Calls add up: with the clock frozen at 1'000, Advance(50) twice makes it read 1'100, and a
    // negative amount moves it back.
    s.frozenTicks += ticks;
}

bool UtcClock::IsFrozen() {
    std::lock_guard lock(Utc().mutex);
    return Utc().frozen;
}

void UtcClock::UseSystem() {
    std::lock_guard lock(Utc().mutex);
    Utc().frozen = false;
    Utc().source = nullptr;
}

double MonotonicClock::NowSeconds() {
    MonoState& s = Mono();
    {
        std::lock_guard lock(s.mutex);
        if (s.source) return s.source();
    }
    using namespace std::chrono;
    // Fixed on the first reading that finds no source, so system readings start near zero and do
    // not continue the values an injected source gave.
    static const auto origin = steady_clock::now();
    return duration<double>(steady_clock::now() - origin).count();
}

void MonotonicClock::SetSource(std::function<double()> source) {
    std::lock_guard lock(Mono().mutex);
    Mono().source = std::move(source);
}

} // namespace eng
