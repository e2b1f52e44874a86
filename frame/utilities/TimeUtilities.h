#pragma once
/// Arithmetic, tests and countdown texts on the game's two forms of time: moments and durations.
#include <cstdint>
#include <string>

#include "frame/utilities/TimeSpan.h"

/// A moment is a 64-bit time value: bits 0-61 the UTC tick count since 0001-01-01, bits 62-63 the kind (01
/// for UTC), so a UTC moment is its ticks plus 2^62; 0 means "not set". Comparisons and differences use the
/// tick counts alone; additions keep the kind. A value whose tick count lies beyond 9999-12-31 cannot be read
/// and counts as not set. All operations are stateless and read now from the UTC clock at the call.
class TimeUtilities {
public:
    /// The unset time value.
    static constexpr int64_t TimeMin() { return 0; }
    /// Now as a UTC time value.
    static int64_t TimeCurrent();

    /// "mm:ss" of the minutes and seconds parts (hours and days dropped); a negative duration shows no sign.
    static std::string ToMinSec(TimeSpan duration);
    /// "hh:mm:ss" with the total hours, which may run past 24 (49:05:03); negative parts keep their sign.
    static std::string ToHourMinSec(TimeSpan duration);
    /// "1D : 2 : 3" with a day or more, "2 : 0" with an hour or more, "59m" with a minute or more, else
    /// "59s".
    static std::string RemainTime(TimeSpan duration);

    /// From now to the next UTC midnight: above 0 and at most 24 hours.
    static TimeSpan GetRemainingTimeToday();
    /// Whole seconds from now to the target; 0 when it is unset, unreadable or not ahead.
    static int GetRemaingSeconds(int64_t targetTime);
    /// Minutes from the moment to now (negative when it lies ahead); 0 when it is unset or unreadable.
    static float GetElapsedTime(int64_t time);
    /// to - from when both are set and from is strictly before to; otherwise zero.
    static TimeSpan GetRemainingTime(int64_t from, int64_t to);
    /// GetRemainingTime(now, target); zero when the target is unset.
    static TimeSpan GetRemainingTimeFromNow(int64_t targetTime);
    /// timeA - timeB when both are set and timeA is not before timeB; otherwise zero.
    static TimeSpan GetPassedTimeDifference(int64_t timeA, int64_t timeB);
    /// GetPassedTimeDifference(now, target); zero when the target is unset.
    static TimeSpan GetCurrentPassedTimeDifference(int64_t targetTime);

    /// Whether timeA is at or after timeB; false when either is unset.
    static bool IsTimePassed(int64_t timeA, int64_t timeB);
    /// Whether now is at or after the target; true when the target is unset.
    static bool IsCurrentTimePassed(int64_t targetTime);
    /// Whether at least this many hours (minutes, seconds, days) lie between the moment and now; true when
    /// the moment is unset.
    static bool IsHoursPassed(int64_t binaryTime, int hours);
    static bool IsMinutesPassed(int64_t binaryTime, int minutes);
    static bool IsSecondsPassed(int64_t binaryTime, int seconds);
    static bool IsDaysPassed(int64_t binaryTime, int days);
    /// Whether the UTC year or month of now differs from the moment's; true when it is unset.
    static bool IsNewMonthStarted(int64_t lastResetTime);

    /// newer - older. An unset newer moment is now; an unset older one reads as the first moment of year 1.
    static TimeSpan GetDateTimeDifference(int64_t olderTime, int64_t newerTime);
    /// |timeB - timeA|, an unset timeB being now.
    static TimeSpan GetAbsoluteDateTimeDifference(int64_t timeA, int64_t timeB);
    static double GetDaysDifference(int64_t olderTime, int64_t newerTime);
    static double GetHoursDifference(int64_t olderTime, int64_t newerTime);
    static double GetMinutesDifference(int64_t olderTime, int64_t newerTime);
    static double GetSecondsDifference(int64_t olderTime, int64_t newerTime);
    static double GetMillisecondsDifference(int64_t olderTime, int64_t newerTime);
    /// Seconds from now to 00:00 UTC of the first day of the next month.
    static double GetSecondsUntilNextMonth();

    /// The base moved by whole units, keeping its kind; an unset base stays unset (0). Results are kept
    /// inside the calendar's range.
    static int64_t AddHours(int64_t baseTime, int hours);
    static int64_t AddMinutes(int64_t baseTime, int minutes);
    static int64_t AddSeconds(int64_t baseTime, int seconds);
    static int64_t AddDays(int64_t baseTime, int days);
    static int64_t AddTime(int64_t baseTime, int hours, int minutes, int seconds);
    static int64_t AddTimeSpan(int64_t baseTime, TimeSpan timeSpan);
    static int64_t SubtractTime(int64_t baseTime, int hours, int minutes, int seconds);
    /// AddTime(now, hours, minutes, seconds).
    static int64_t GetFutureTimeFromNow(int hours, int minutes, int seconds);
    /// The time plus `min` minutes; now (without the minutes) when the time is 0, unreadable, or the sum
    /// leaves the calendar.
    static int64_t GetLaterTime(int64_t time, int64_t min);
    /// Now plus `min` minutes; 0 when `min` is 0 or below or the sum leaves the calendar.
    static int64_t GetLaterTime(int min);
};
