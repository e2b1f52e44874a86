#pragma once
/// Gregorian calendar over 100-ns ticks since 0001-01-01 (years 1..9999), the binary date value and formats.
#include "engine/base/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

/// A calendar date and a time of day.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    /// 100-ns ticks inside the second, 0..9'999'999.
    int fraction = 0;

    int Millisecond() const { return fraction / 10'000; }
    bool operator==(const DateTime&) const = default;
};

/// Calendar arithmetic on tick values (the reference platform's DateTime ticks). Results are clamped to
/// 0001-01-01 00:00:00 .. 9999-12-31 23:59:59.9999999.
class Calendar {
public:
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    static constexpr int64_t UNIX_EPOCH_TICKS = UtcClock::UNIX_EPOCH_TICKS;
    /// Kind bits of the 64-bit binary date value: UTC is 1 << 62 above the ticks.
    static constexpr int64_t UTC_KIND = int64_t(1) << 62;

    static DateTime FromTicks(int64_t ticks);
    /// Nothing for a date or time of day that does not exist (2025-02-29, 24:00) or a year outside 1..9999.
    static std::optional<int64_t> ToTicks(const DateTime& dt);
    static std::optional<int64_t> ToTicks(int year, int month, int day, int hour = 0, int minute = 0,
                                          int second = 0);

    /// Sunday = 0 .. Saturday = 6.
    static int DayOfWeek(int64_t ticks);
    /// 1..366.
    static int DayOfYear(int64_t ticks);
    /// Midnight at the start of the tick's day.
    static int64_t StartOfDay(int64_t ticks);

    static int64_t AddDays(int64_t ticks, int64_t days);
    static int64_t AddHours(int64_t ticks, int64_t hours);
    static int64_t AddMinutes(int64_t ticks, int64_t minutes);
    static int64_t AddSeconds(int64_t ticks, int64_t seconds);

    /// The 64-bit binary value of a UTC date-time: ticks | (1 << 62).
    static int64_t ToBinaryUtc(int64_t ticks);
    /// The ticks of a binary value of any kind (its two top bits dropped); nothing when out of range.
    static std::optional<int64_t> TicksFromBinary(int64_t binary);

    /// "yyyy-MM-dd HH:mm:ss".
    static std::string Format(int64_t ticks);
    /// "yyyy-MM-dd".
    static std::string FormatDate(int64_t ticks);
    /// "HH:mm:ss".
    static std::string FormatTime(int64_t ticks);
    /// The value in decimal with leading zeros up to `width` digits ("-" before them when negative).
    static std::string Pad(int64_t value, int width);

    /// Fixes the local zone's offset from UTC in minutes (tests; UTC+9 is 540).
    static void SetZoneOffsetMinutes(int minutes);
    /// Uses the system's zone again.
    static void UseSystemZone();
    /// The injected offset, or the system zone's offset at that instant.
    static int ZoneOffsetMinutes(int64_t utcTicks);
    /// Local ticks for a UTC instant (FromTicks of them gives the local date).
    static int64_t ToLocal(int64_t utcTicks);
};

} // namespace eng
