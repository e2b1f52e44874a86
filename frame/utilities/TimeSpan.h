/*
 * Holds a duration as one signed tick count and derives every reading from it on demand, so sums
 * and comparisons are plain integer operations. The From functions scale a unit count up to ticks.
 * The part getters divide back down and drop the whole larger units, while the Total getters
 * express the entire span in one unit, fraction included.
 */
#pragma once
/// A duration: a signed count of 100-ns ticks, negative when the end lies before the start.
#include <cstdint>

#include "engine/base/Calendar.h"

/// Parts truncate toward zero and take the sign of the ticks (minus 75 s has minutes -1 and seconds -15).
struct TimeSpan {
    int64_t Ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : Ticks(ticks) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    // The product must fit 64 bits, which holds up to roughly 10.6 million days in either
    // direction.
    static constexpr TimeSpan FromDays(int64_t days) { return TimeSpan(days * eng::Calendar::TICKS_PER_DAY); }
    static constexpr TimeSpan FromHours(int64_t hours) {
        return TimeSpan(hours * eng::Calendar::TICKS_PER_HOUR);
    }
    static constexpr TimeSpan FromMinutes(int64_t minutes) {
        return TimeSpan(minutes * eng::Calendar::TICKS_PER_MINUTE);
    }
    static constexpr TimeSpan FromSeconds(int64_t seconds) {
        return TimeSpan(seconds * eng::Calendar::TICKS_PER_SECOND);
    }
    static constexpr TimeSpan FromMilliseconds(int64_t ms) {
        return TimeSpan(ms * eng::Calendar::TICKS_PER_MILLISECOND);
    }

    // Days are the largest part, so no remainder is taken: 49 h 5 min gives Days 2, Hours 1 and
    // Minutes 5, whereas TotalHours gives about 49.08.
    constexpr int Days() const { return int(Ticks / eng::Calendar::TICKS_PER_DAY); }
    constexpr int Hours() const { return int(Ticks / eng::Calendar::TICKS_PER_HOUR % 24); }
    constexpr int Minutes() const { return int(Ticks / eng::Calendar::TICKS_PER_MINUTE % 60); }
    constexpr int Seconds() const { return int(Ticks / eng::Calendar::TICKS_PER_SECOND % 60); }
    constexpr int Milliseconds() const { return int(Ticks / eng::Calendar::TICKS_PER_MILLISECOND % 1000); }

    constexpr double TotalDays() const { return double(Ticks) / double(eng::Calendar::TICKS_PER_DAY); }
    constexpr double TotalHours() const { return double(Ticks) / double(eng::Calendar::TICKS_PER_HOUR); }
    constexpr double TotalMinutes() const { return double(Ticks) / double(eng::Calendar::TICKS_PER_MINUTE); }
    constexpr double TotalSeconds() const { return double(Ticks) / double(eng::Calendar::TICKS_PER_SECOND); }
    constexpr double TotalMilliseconds() const {
        return double(Ticks) / double(eng::Calendar::TICKS_PER_MILLISECOND);
    }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(Ticks + o.Ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(Ticks - o.Ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-Ticks); }
    // Compares Ticks as signed numbers, so negative spans sort before zero; the defaulted operator
    // also supplies ==.
    constexpr auto operator<=>(const TimeSpan&) const = default;
};
