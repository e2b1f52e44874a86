/*
 * Turns stored time values into bare tick counts, does the arithmetic on those, and puts the kind
 * bits back when a moment is returned. The file-local helpers carry the rules for unset input:
 * SetTicks rejects it, MoveSet hands it back as 0, NewerTicks replaces it with now, and
 * ElapsedAtLeast treats it as long past. Two policies exist for sums that leave the calendar:
 * MoveSet clamps them, while TryAddTicks reports failure and lets the caller choose a fallback.
 * The public methods are mostly thin combinations of these helpers, so a change to a helper
 * reaches many of them at once.
 */
#include "frame/utilities/TimeUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <initializer_list>
#include <limits>
#include <optional>

#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"

using eng::Calendar;

namespace {

// UTC_KIND is the single bit 62, so subtracting 1 leaves ones in bits 0 to 61, exactly the tick
// part of a time value.
constexpr uint64_t TICK_MASK = uint64_t(Calendar::UTC_KIND) - 1;

int64_t NowTicks() {
    return eng::UtcClock::NowTicks();
}

/// The tick count of a moment that is set (above 0) and readable.
std::optional<int64_t> SetTicks(int64_t value) {
    // Rejects negative values too: a set bit 63 makes the signed value negative, so such a moment
    // counts as unset here.
    if (value <= 0) return std::nullopt;
    return Calendar::TicksFromBinary(value);
}

// Goes through unsigned so that masking bits 62 and 63 does not depend on the sign of the value.
int64_t KindBits(int64_t value) {
    return int64_t(uint64_t(value) & ~TICK_MASK);
}

/// ticks + delta when the sum stays inside the calendar.
std::optional<int64_t> TryAddTicks(int64_t ticks, __int128 delta) {
    // The sum is formed in 128 bits so that it cannot wrap before the range test sees it.
    __int128 sum = __int128(ticks) + delta;
    if (sum < 0 || sum > Calendar::MAX_TICKS) return std::nullopt;
    return int64_t(sum);
}

/// A set base moved by each step in turn, kept inside the calendar, with the base's kind; an unset base gives
/// 0.
int64_t MoveSet(int64_t baseTime, std::initializer_list<__int128> steps) {
    std::optional<int64_t> ticks = SetTicks(baseTime);
    if (!ticks) return 0;
    __int128 sum = *ticks;
    // Clamping after each step makes the order matter at the calendar's edges. From 01:00 on the
    // first day, -2 hours stops at 0 and +30 minutes then gives 00:30, while the steps added up
    // first would give 0.
    for (__int128 step : steps)
        sum = std::clamp<__int128>(sum + step, 0, Calendar::MAX_TICKS);
    // The clamped sum stays below bit 62, so OR joins it to the kind without disturbing either.
    return KindBits(baseTime) | int64_t(sum);
}

/// The newer side of a difference: now when it is unset.
int64_t NewerTicks(int64_t value) {
    // An unreadable value also falls back to now, since SetTicks gives nothing for it.
    return SetTicks(value).value_or(NowTicks());
}

/// The older side of a difference, used as it is: 0 reads as the first moment of year 1.
int64_t OlderTicks(int64_t value) {
    return Calendar::TicksFromBinary(value).value_or(0);
}

bool ElapsedAtLeast(int64_t binaryTime, double count, int64_t unitTicks) {
    std::optional<int64_t> ticks = SetTicks(binaryTime);
    // A moment that was never recorded counts as due, so a first check succeeds without any stored
    // time.
    if (!ticks) return true;
    // Dividing as double keeps the fraction: 90 minutes are 1.5 hours, which passes a count of 1
    // but not 2. A moment ahead of now gives a negative quotient and so fails a count of 0.
    return double(NowTicks() - *ticks) / double(unitTicks) >= count;
}

std::string Digits2(int value) {
    return Calendar::Pad(value, 2);
}

} // namespace

int64_t TimeUtilities::TimeCurrent() {
    return Calendar::ToBinaryUtc(NowTicks());
}

std::string TimeUtilities::ToMinSec(TimeSpan duration) {
    // The sign is removed from each part separately, so minus 75 seconds, with parts -1 and -15,
    // reads "01:15".
    return Digits2(std::abs(duration.Minutes())) + ":" + Digits2(std::abs(duration.Seconds()));
}

std::string TimeUtilities::ToHourMinSec(TimeSpan duration) {
    // Uses the total instead of Hours(), which restarts at 24; the cast drops the fraction that
    // the minutes and seconds then show.
    int totalHours = int(duration.TotalHours());
    return Digits2(totalHours) + ":" + Digits2(duration.Minutes()) + ":" + Digits2(duration.Seconds());
}

std::string TimeUtilities::RemainTime(TimeSpan duration) {
    // Tested from the largest unit down, and only the leading units are printed, without padding:
    // 3 h 5 min 20 s gives "3 : 5".
    if (duration.Days() >= 1)
        return fmt::format("{}D : {} : {}", duration.Days(), duration.Hours(), duration.Minutes());
    if (duration.Hours() >= 1) return fmt::format("{} : {}", duration.Hours(), duration.Minutes());
    if (duration.Minutes() >= 1) return fmt::format("{}m", duration.Minutes());
    return fmt::format("{}s", duration.Seconds());
}

TimeSpan TimeUtilities::GetRemainingTimeToday() {
    int64_t now = NowTicks();
    // At 22:30 this gives 1 h 30 min. At midnight itself the start of day equals now, so the
    // result is a full 24 hours and not 0.
    return TimeSpan(Calendar::StartOfDay(now) + Calendar::TICKS_PER_DAY - now);
}

int TimeUtilities::GetRemaingSeconds(int64_t targetTime) {
    if (targetTime == 0) return 0;
    std::optional<int64_t> target = Calendar::TicksFromBinary(targetTime);
    if (!target) return 0;
    int64_t now = NowTicks();
    // Past this test the difference is positive, so the division below rounds down; a target less
    // than a second ahead gives 0 as well.
    if (*target <= now) return 0;
    // Saturate instead of wrapping for targets more than 68 years ahead.
    int64_t seconds = (*target - now) / Calendar::TICKS_PER_SECOND;
    return int(std::min<int64_t>(seconds, std::numeric_limits<int>::max()));
}

float TimeUtilities::GetElapsedTime(int64_t time) {
    // Without this test 0 would be read as the first moment of year 1 and give the minutes of some
    // two thousand years.
    if (time == 0) return 0;
    std::optional<int64_t> ticks = Calendar::TicksFromBinary(time);
    if (!ticks) return 0;
    return float(TimeSpan(NowTicks() - *ticks).TotalMinutes());
}

TimeSpan TimeUtilities::GetRemainingTime(int64_t from, int64_t to) {
    std::optional<int64_t> a = SetTicks(from), b = SetTicks(to);
    // Covers equal moments too, so a nonzero result is always positive.
    if (!a || !b || *a >= *b) return TimeSpan::Zero();
    return TimeSpan(*b - *a);
}

TimeSpan TimeUtilities::GetRemainingTimeFromNow(int64_t targetTime) {
    if (targetTime <= 0) return TimeSpan::Zero();
    // Now takes the `from` place, so a target already reached gives zero and not a negative span.
    return GetRemainingTime(TimeCurrent(), targetTime);
}

TimeSpan TimeUtilities::GetPassedTimeDifference(int64_t timeA, int64_t timeB) {
    std::optional<int64_t> a = SetTicks(timeA), b = SetTicks(timeB);
    if (!a || !b || *a < *b) return TimeSpan::Zero();
    return TimeSpan(*a - *b);
}

TimeSpan TimeUtilities::GetCurrentPassedTimeDifference(int64_t targetTime) {
    if (targetTime <= 0) return TimeSpan::Zero();
    // The mirror of GetRemainingTimeFromNow: now takes the later place, and a target still ahead
    // gives zero.
    return GetPassedTimeDifference(TimeCurrent(), targetTime);
}

bool TimeUtilities::IsTimePassed(int64_t timeA, int64_t timeB) {
    std::optional<int64_t> a = SetTicks(timeA), b = SetTicks(timeB);
    return a && b && *a >= *b;
}

bool TimeUtilities::IsCurrentTimePassed(int64_t targetTime) {
    // Must come before the call below, because IsTimePassed answers false for an unset moment
    // while an unset target has to count as passed.
    if (targetTime <= 0) return true;
    return IsTimePassed(TimeCurrent(), targetTime);
}

bool TimeUtilities::IsHoursPassed(int64_t binaryTime, int hours) {
    // These four tests differ only in the unit; the int count converts to double exactly.
    return ElapsedAtLeast(binaryTime, hours, Calendar::TICKS_PER_HOUR);
}

bool TimeUtilities::IsMinutesPassed(int64_t binaryTime, int minutes) {
    return ElapsedAtLeast(binaryTime, minutes, Calendar::TICKS_PER_MINUTE);
}

bool TimeUtilities::IsSecondsPassed(int64_t binaryTime, int seconds) {
    return ElapsedAtLeast(binaryTime, seconds, Calendar::TICKS_PER_SECOND);
}

bool TimeUtilities::IsDaysPassed(int64_t binaryTime, int days) {
    return ElapsedAtLeast(binaryTime, days, Calendar::TICKS_PER_DAY);
}

bool TimeUtilities::IsNewMonthStarted(int64_t lastResetTime) {
    std::optional<int64_t> ticks = SetTicks(lastResetTime);
    if (!ticks) return true;
    eng::DateTime last = Calendar::FromTicks(*ticks);
    eng::DateTime now = Calendar::FromTicks(NowTicks());
    // The year is compared as well because the same month of another year is also a new one: March
    // 2024 against March 2025. Any difference counts, so a moment in a later month gives true too.
    return last.year != now.year || last.month != now.month;
}

TimeSpan TimeUtilities::GetDateTimeDifference(int64_t olderTime, int64_t newerTime) {
    // Not clamped: the result is negative when the "newer" moment lies before the older one.
    return TimeSpan(NewerTicks(newerTime) - OlderTicks(olderTime));
}

TimeSpan TimeUtilities::GetAbsoluteDateTimeDifference(int64_t timeA, int64_t timeB) {
    // Only the sign is dropped; the arguments are not interchangeable when unset, since an unset
    // timeB means now and an unset timeA means tick 0.
    return TimeSpan(std::abs(NewerTicks(timeB) - OlderTicks(timeA)));
}

double TimeUtilities::GetDaysDifference(int64_t olderTime, int64_t newerTime) {
    return GetDateTimeDifference(olderTime, newerTime).TotalDays();
}

double TimeUtilities::GetHoursDifference(int64_t olderTime, int64_t newerTime) {
    return GetDateTimeDifference(olderTime, newerTime).TotalHours();
}

double TimeUtilities::GetMinutesDifference(int64_t olderTime, int64_t newerTime) {
    return GetDateTimeDifference(olderTime, newerTime).TotalMinutes();
}

double TimeUtilities::GetSecondsDifference(int64_t olderTime, int64_t newerTime) {
    return GetDateTimeDifference(olderTime, newerTime).TotalSeconds();
}

double TimeUtilities::GetMillisecondsDifference(int64_t olderTime, int64_t newerTime) {
    return GetDateTimeDifference(olderTime, newerTime).TotalMilliseconds();
}

double TimeUtilities::GetSecondsUntilNextMonth() {
    int64_t now = NowTicks();
    eng::DateTime today = Calendar::FromTicks(now);
    // December rolls over to January of the following year: 2024-12 leads to 2025-01.
    int year = today.month == 12 ? today.year + 1 : today.year;
    int month = today.month == 12 ? 1 : today.month + 1;
    // December of year 9999 has no next month inside the calendar: count to its end.
    int64_t next = Calendar::ToTicks(year, month, 1).value_or(Calendar::MAX_TICKS + 1);
    return TimeSpan(next - now).TotalSeconds();
}

int64_t TimeUtilities::AddHours(int64_t baseTime, int hours) {
    // The count is widened before multiplying, so the product cannot overflow for any int; MoveSet
    // then does the clamping.
    return MoveSet(baseTime, {__int128(hours) * Calendar::TICKS_PER_HOUR});
}

int64_t TimeUtilities::AddMinutes(int64_t baseTime, int minutes) {
    return MoveSet(baseTime, {__int128(minutes) * Calendar::TICKS_PER_MINUTE});
}

int64_t TimeUtilities::AddSeconds(int64_t baseTime, int seconds) {
    return MoveSet(baseTime, {__int128(seconds) * Calendar::TICKS_PER_SECOND});
}

int64_t TimeUtilities::AddDays(int64_t baseTime, int days) {
    return MoveSet(baseTime, {__int128(days) * Calendar::TICKS_PER_DAY});
}

int64_t TimeUtilities::AddTime(int64_t baseTime, int hours, int minutes, int seconds) {
    // Passed as three steps, applied and clamped in this order, not as one sum.
    return MoveSet(baseTime, {__int128(hours) * Calendar::TICKS_PER_HOUR,
                              __int128(minutes) * Calendar::TICKS_PER_MINUTE,
                              __int128(seconds) * Calendar::TICKS_PER_SECOND});
}

int64_t TimeUtilities::AddTimeSpan(int64_t baseTime, TimeSpan timeSpan) {
    return MoveSet(baseTime, {timeSpan.Ticks});
}

int64_t TimeUtilities::SubtractTime(int64_t baseTime, int hours, int minutes, int seconds) {
    // Each count is widened before it is negated, because the smallest int has no positive
    // counterpart in 32 bits.
    return MoveSet(baseTime, {-__int128(hours) * Calendar::TICKS_PER_HOUR,
                              -__int128(minutes) * Calendar::TICKS_PER_MINUTE,
                              -__int128(seconds) * Calendar::TICKS_PER_SECOND});
}

int64_t TimeUtilities::GetFutureTimeFromNow(int hours, int minutes, int seconds) {
    return AddTime(TimeCurrent(), hours, minutes, seconds);
}

int64_t TimeUtilities::GetLaterTime(int64_t time, int64_t min) {
    if (time == 0) return TimeCurrent();
    std::optional<int64_t> ticks = Calendar::TicksFromBinary(time);
    if (!ticks) return TimeCurrent();
    // TryAddTicks is used instead of MoveSet because a sum outside the calendar must fall back to
    // now and not stick at the edge. A negative `min` moves the time back.
    std::optional<int64_t> later = TryAddTicks(*ticks, __int128(min) * Calendar::TICKS_PER_MINUTE);
    if (!later) return TimeCurrent();
    return KindBits(time) | *later;
}

// Unlike the overload with a base time, failure gives 0, the unset value, so callers can tell it
// from a real moment.
int64_t TimeUtilities::GetLaterTime(int min) {
    if (min <= 0) return 0;
    std::optional<int64_t> later = TryAddTicks(NowTicks(), __int128(min) * Calendar::TICKS_PER_MINUTE);
    if (!later) return 0;
    return Calendar::ToBinaryUtc(*later);
}
