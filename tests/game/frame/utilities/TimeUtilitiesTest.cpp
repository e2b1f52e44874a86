/*
 * Tests helpers for packed time values, which are 64-bit numbers holding calendar ticks with kind
 * bits above them, along with durations and countdown texts. Tests on the fixture start with the
 * UTC clock frozen at one moment, and some freeze it again at another, so expected values are
 * plain tick arithmetic. Zero means an unset time, and the answer to it depends on the helper:
 * zero, an empty duration, now, or a fixed true or false. The tests of durations, texts and
 * TimeData do not depend on the clock and run without the fixture.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "frame/utilities/TimeData.h"
#include "frame/utilities/TimeUtilities.h"

using eng::Calendar;

namespace {

constexpr int64_t SECOND = Calendar::TICKS_PER_SECOND;
constexpr int64_t MINUTE = Calendar::TICKS_PER_MINUTE;
constexpr int64_t HOUR = Calendar::TICKS_PER_HOUR;
constexpr int64_t DAY = Calendar::TICKS_PER_DAY;
// The kind bit is 2^62, above the largest calendar tick count. Setting it with | therefore never
// disturbs the ticks, and adding a duration to a packed value keeps the kind as long as the sum
// stays inside the calendar.
constexpr int64_t UTC = Calendar::UTC_KIND;

/// 2025-01-01 00:00:00 UTC.
constexpr int64_t NEW_YEAR_2025 = 638'712'864'000'000'000;

// Gives plain ticks without a kind, as the clock takes them; add | UTC to get a packed value. The
// result is dereferenced unchecked, so the parts must form a real date.
int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *Calendar::ToTicks(year, month, day, hour, minute, second);
}

// Holds the clock at NOW for each test and hands it back to the system afterwards, so that no
// frozen time leaks into later tests. NOW lies 68 days after New Year: 31 for January, 28 for
// February and 9 more reach 10 March.
class TimeUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { eng::UtcClock::Freeze(NOW); }
    void TearDown() override { eng::UtcClock::UseSystem(); }

    /// 2025-03-10 12:00:00 UTC, a moment with no edge of its own.
    static constexpr int64_t NOW = NEW_YEAR_2025 + 68 * DAY + 12 * HOUR;
    // NOW as the helpers return it, with the kind bit set. Freeze takes the bare NOW instead.
    static constexpr int64_t NOW_VALUE = NOW | UTC;
};

TEST_F(TimeUtilitiesTest, TimeValuesAreUtcTicksWithTheKindBits) {
    // Replaces the moment set by SetUp. The expected value is 638,712,864,000,000,000 ticks plus
    // 2^62, which shows as the leading 4 in the hexadecimal form.
    eng::UtcClock::Freeze(NEW_YEAR_2025);
    EXPECT_EQ(TimeUtilities::TimeCurrent(), 5'250'398'882'427'387'904);
    EXPECT_EQ(uint64_t(TimeUtilities::TimeCurrent()), 0x48DD29F73C314000ull);
    EXPECT_EQ(TimeUtilities::TimeMin(), 0);
}

TEST(TimeSpanTest, PartsTruncateTowardZeroAndKeepTheSign) {
    // -75 s splits into -1 min and -15 s; rounding down would give -2 min and 45 s instead. The
    // total keeps the fraction: -75 / 60 = -1.25.
    TimeSpan minus75s = TimeSpan::FromSeconds(-75);
    EXPECT_EQ(minus75s.Minutes(), -1);
    EXPECT_EQ(minus75s.Seconds(), -15);
    EXPECT_EQ(minus75s.Hours(), 0);
    EXPECT_DOUBLE_EQ(minus75s.TotalMinutes(), -1.25);

    TimeSpan span(DAY + 2 * HOUR + 3 * MINUTE + 4 * SECOND + 5 * Calendar::TICKS_PER_MILLISECOND);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // Totals fold the days in: one day and two hours make 26, and the 5 ms appear as 4.005 s.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26.0 + 3.0 / 60 + 4.005 / 3600);
}

// One duration with its three texts. minSec drops whole hours, hourMinSec counts days as hours,
// and remain picks its units by size: days, hours and minutes from one day up, hours and minutes
// from one hour, and below that a single unit.
struct TextCase {
    TimeSpan duration;
    const char* minSec;
    const char* hourMinSec;
    const char* remain;
};

TEST(TimeUtilitiesTextTest, CountdownTexts) {
    // 49 h 5 min 3 s gives 05:03 without its hours, 49:05:03 with the days folded in, and 2D : 1 :
    // 5 because 49 = 2 * 24 + 1. In the remain text a negative duration reaches no larger unit and
    // shows only its seconds part, so -75 s reads -15s and -1 h reads 0s.
    const TextCase cases[] = {
        {TimeSpan(HOUR + 5 * MINUTE + 3 * SECOND), "05:03", "01:05:03", "1 : 5"},
        {TimeSpan(49 * HOUR + 5 * MINUTE + 3 * SECOND), "05:03", "49:05:03", "2D : 1 : 5"},
        {TimeSpan::FromDays(3), "00:00", "72:00:00", "3D : 0 : 0"},
        {TimeSpan(DAY + 2 * HOUR + 3 * MINUTE + 4 * SECOND), "03:04", "26:03:04", "1D : 2 : 3"},
        {TimeSpan::FromHours(25), "00:00", "25:00:00", "1D : 1 : 0"},
        {TimeSpan::FromHours(2), "00:00", "02:00:00", "2 : 0"},
        {TimeSpan(59 * MINUTE + 59 * SECOND), "59:59", "00:59:59", "59m"},
        {TimeSpan::FromSeconds(59), "00:59", "00:00:59", "59s"},
        {TimeSpan(SECOND - 1), "00:00", "00:00:00", "0s"},
        {TimeSpan::Zero(), "00:00", "00:00:00", "0s"},
        // Negative durations: no sign in mm:ss, a sign on every non-zero part in hh:mm:ss.
        {TimeSpan::FromSeconds(-5), "00:05", "00:00:-05", "-5s"},
        {TimeSpan::FromSeconds(-75), "01:15", "00:-01:-15", "-15s"},
        {TimeSpan::FromHours(-1), "00:00", "-01:00:00", "0s"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.duration.Ticks);
        EXPECT_EQ(TimeUtilities::ToMinSec(c.duration), c.minSec);
        EXPECT_EQ(TimeUtilities::ToHourMinSec(c.duration), c.hourMinSec);
        EXPECT_EQ(TimeUtilities::RemainTime(c.duration), c.remain);
    }
}

TEST_F(TimeUtilitiesTest, RemainingTimeTodayRunsToTheNextUtcMidnight) {
    struct Case {
        int64_t now;
        int64_t expected;
    };
    // Exactly at midnight a full day remains, not zero. The last case crosses into a new year.
    const Case cases[] = {
        {Ticks(2025, 3, 10, 23, 59, 59) + SECOND / 2, SECOND / 2},
        {Ticks(2025, 3, 10), DAY},
        {Ticks(2025, 3, 10, 12), 12 * HOUR},
        {Ticks(2024, 12, 31, 23, 59, 59), SECOND},
    };
    for (const Case& c : cases) {
        eng::UtcClock::Freeze(c.now);
        EXPECT_EQ(TimeUtilities::GetRemainingTimeToday().Ticks, c.expected) << Calendar::Format(c.now);
    }
}

TEST_F(TimeUtilitiesTest, RemainingSecondsTruncateAndIgnoreUnsetOrPastTargets) {
    // 90.9 s truncates to 90, and one tick less than a second truncates to 0.
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(NOW_VALUE + 90 * SECOND + 9 * SECOND / 10), 90);
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(NOW_VALUE + SECOND - 1), 0);
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(0), 0);
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(NOW_VALUE), 0);
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(NOW_VALUE - MINUTE), 0);
    // Unreadable values (tick count past 9999-12-31) give 0.
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(-3), 0);
    // UTC - 1 clears the kind bit and sets every bit below it, a tick count of 2^62 - 1 that no
    // calendar date has.
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(UTC - 1), 0);
    // Plain ticks (unspecified kind) compare by their tick count too.
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(NOW + MINUTE), 60);
    // More than 68 years ahead saturates instead of wrapping negative.
    EXPECT_EQ(TimeUtilities::GetRemaingSeconds(Calendar::MAX_TICKS | UTC), std::numeric_limits<int>::max());
}

TEST_F(TimeUtilitiesTest, ElapsedMinutes) {
    // The result is in minutes and signed: 90 s ago gives 1.5, and 30 s ahead gives -0.5. Unset
    // and unreadable times give 0.
    EXPECT_FLOAT_EQ(TimeUtilities::GetElapsedTime(NOW_VALUE - 90 * SECOND), 1.5f);
    EXPECT_FLOAT_EQ(TimeUtilities::GetElapsedTime(NOW_VALUE + 30 * SECOND), -0.5f);
    EXPECT_EQ(TimeUtilities::GetElapsedTime(0), 0.0f);
    EXPECT_EQ(TimeUtilities::GetElapsedTime(-3), 0.0f);
}

TEST_F(TimeUtilitiesTest, LaterTime) {
    // An unset time gives now, without the minutes.
    EXPECT_EQ(TimeUtilities::GetLaterTime(int64_t(0), int64_t(10)), NOW_VALUE);
    EXPECT_EQ(TimeUtilities::GetLaterTime(NOW_VALUE - HOUR, 10), NOW_VALUE - HOUR + 10 * MINUTE);
    EXPECT_EQ(TimeUtilities::GetLaterTime(NOW_VALUE, -10), NOW_VALUE - 10 * MINUTE);
    // The kind is kept: a plain tick count stays plain.
    EXPECT_EQ(TimeUtilities::GetLaterTime(NOW, 10), NOW + 10 * MINUTE);
    // Unreadable time or a sum outside the calendar: now.
    EXPECT_EQ(TimeUtilities::GetLaterTime(-3, 10), NOW_VALUE);
    // 2^40 minutes are about two million years, and as ticks they would not fit in 64 bits. The
    // range therefore has to be checked without relying on an overflowed product or sum.
    EXPECT_EQ(TimeUtilities::GetLaterTime(NOW_VALUE, int64_t(1) << 40), NOW_VALUE);
    EXPECT_EQ(TimeUtilities::GetLaterTime(NOW_VALUE, -(int64_t(1) << 40)), NOW_VALUE);

    // The form without a start time counts from now, and its failures differ: zero or negative
    // minutes give 0 rather than now.
    EXPECT_EQ(TimeUtilities::GetLaterTime(10), NOW_VALUE + 10 * MINUTE);
    EXPECT_EQ(TimeUtilities::GetLaterTime(0), 0);
    EXPECT_EQ(TimeUtilities::GetLaterTime(-3), 0);
    // One minute before the calendar ends, adding two minutes leaves it. This form then gives 0,
    // where the form with a start time falls back to now.
    eng::UtcClock::Freeze(Calendar::MAX_TICKS - MINUTE);
    EXPECT_EQ(TimeUtilities::GetLaterTime(2), 0);
}

TEST_F(TimeUtilitiesTest, DifferencesBetweenSetMoments) {
    // GetRemainingTime takes the earlier moment first, GetPassedTimeDifference the later one. Both
    // give zero, never a negative duration, when the order is reversed or a moment is unset.
    int64_t a = NOW_VALUE - HOUR, b = NOW_VALUE + HOUR;
    EXPECT_EQ(TimeUtilities::GetRemainingTime(a, b).Ticks, 2 * HOUR);
    EXPECT_EQ(TimeUtilities::GetRemainingTime(a, a), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetRemainingTime(b, a), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetRemainingTime(0, b), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetRemainingTimeFromNow(b).Ticks, HOUR);
    EXPECT_EQ(TimeUtilities::GetRemainingTimeFromNow(a), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetRemainingTimeFromNow(0), TimeSpan::Zero());

    EXPECT_EQ(TimeUtilities::GetPassedTimeDifference(b, a).Ticks, 2 * HOUR);
    EXPECT_EQ(TimeUtilities::GetPassedTimeDifference(a, a), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetPassedTimeDifference(a, b), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetPassedTimeDifference(b, 0), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetCurrentPassedTimeDifference(a).Ticks, HOUR);
    EXPECT_EQ(TimeUtilities::GetCurrentPassedTimeDifference(b), TimeSpan::Zero());
    EXPECT_EQ(TimeUtilities::GetCurrentPassedTimeDifference(-1), TimeSpan::Zero());
}

TEST_F(TimeUtilitiesTest, DifferencesReplaceAnUnsetNewerMomentByNow) {
    // 36 hours make the fraction visible in days (1.5) and stay whole in the smaller units.
    int64_t a = NOW_VALUE - 36 * HOUR;
    EXPECT_EQ(TimeUtilities::GetDateTimeDifference(a, 0).Ticks, 36 * HOUR);
    // This difference is signed: the newer argument lies 12 hours before the older one, hence -12
    // hours.
    EXPECT_EQ(TimeUtilities::GetDateTimeDifference(a, NOW_VALUE - 48 * HOUR).Ticks, -12 * HOUR);
    // An unset older moment reads as the first moment of year 1.
    EXPECT_EQ(TimeUtilities::GetDateTimeDifference(0, NOW_VALUE).Ticks, NOW);
    // Now stands in for the unset newer moment, so the signed difference is -1 hour and the
    // absolute one is 1 hour.
    EXPECT_EQ(TimeUtilities::GetAbsoluteDateTimeDifference(NOW_VALUE + HOUR, 0).Ticks, HOUR);
    EXPECT_EQ(TimeUtilities::GetAbsoluteDateTimeDifference(a, NOW_VALUE).Ticks, 36 * HOUR);
    EXPECT_DOUBLE_EQ(TimeUtilities::GetDaysDifference(a, 0), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtilities::GetHoursDifference(a, 0), 36);
    EXPECT_DOUBLE_EQ(TimeUtilities::GetMinutesDifference(a, 0), 36 * 60);
    EXPECT_DOUBLE_EQ(TimeUtilities::GetSecondsDifference(a, 0), 36 * 3600);
    EXPECT_DOUBLE_EQ(TimeUtilities::GetMillisecondsDifference(a, 0), 36 * 3600 * 1000.0);
}

TEST_F(TimeUtilitiesTest, PassedTests) {
    int64_t past = NOW_VALUE - 5 * HOUR;
    // The first moment has to reach the second, and equality counts as passed. If either is unset
    // the answer is false, whereas the checks against the current time below treat an unset moment
    // as passed.
    EXPECT_FALSE(TimeUtilities::IsTimePassed(0, past));
    EXPECT_FALSE(TimeUtilities::IsTimePassed(past, 0));
    EXPECT_TRUE(TimeUtilities::IsTimePassed(past, past));
    EXPECT_FALSE(TimeUtilities::IsTimePassed(past - 1, past));
    EXPECT_TRUE(TimeUtilities::IsCurrentTimePassed(0));
    EXPECT_TRUE(TimeUtilities::IsCurrentTimePassed(NOW_VALUE));
    EXPECT_FALSE(TimeUtilities::IsCurrentTimePassed(NOW_VALUE + 1));

    EXPECT_TRUE(TimeUtilities::IsHoursPassed(0, 5));
    // The limit is inclusive to the tick: exactly five hours ago passes, and one tick later does
    // not.
    EXPECT_TRUE(TimeUtilities::IsHoursPassed(past, 5));
    EXPECT_FALSE(TimeUtilities::IsHoursPassed(past + 1, 5));
    EXPECT_TRUE(TimeUtilities::IsMinutesPassed(past, 300));
    EXPECT_FALSE(TimeUtilities::IsMinutesPassed(past, 301));
    EXPECT_TRUE(TimeUtilities::IsSecondsPassed(NOW_VALUE - 10 * SECOND, 10));
    EXPECT_FALSE(TimeUtilities::IsSecondsPassed(NOW_VALUE - 10 * SECOND + 1, 10));
    EXPECT_FALSE(TimeUtilities::IsDaysPassed(past, 1));
    EXPECT_TRUE(TimeUtilities::IsDaysPassed(NOW_VALUE - DAY, 1));
    // An unreadable start counts as long past, just like an unset one.
    EXPECT_TRUE(TimeUtilities::IsDaysPassed(-7, 1));
}

TEST_F(TimeUtilitiesTest, NewMonth) {
    // An unset time counts as belonging to an earlier month, so the answer is true.
    EXPECT_TRUE(TimeUtilities::IsNewMonthStarted(0));
    EXPECT_FALSE(TimeUtilities::IsNewMonthStarted(Ticks(2025, 3, 1) | UTC));
    EXPECT_TRUE(TimeUtilities::IsNewMonthStarted(Ticks(2025, 2, 28, 23, 59, 59) | UTC));
    // Same month number, another year.
    EXPECT_TRUE(TimeUtilities::IsNewMonthStarted(Ticks(2024, 3, 15) | UTC));

    // From 10 March 00:00 to 1 April there are 22 days; the clock stands at noon, so 12 hours come
    // off.
    EXPECT_DOUBLE_EQ(TimeUtilities::GetSecondsUntilNextMonth(), (22 * 24 - 12) * 3600.0);
    // December must roll over into January of the next year, one hour away here.
    eng::UtcClock::Freeze(Ticks(2025, 12, 31, 23));
    EXPECT_DOUBLE_EQ(TimeUtilities::GetSecondsUntilNextMonth(), 3600.0);
}

// Unset and unreadable times both come back as 0. A sum past the calendar is clamped rather than
// replaced by now as in GetLaterTime: 5,000,000 days are over 13,000 years, so the result is the
// last tick with its kind bit kept.
TEST_F(TimeUtilitiesTest, AdditionsKeepTheKindAndLeaveUnsetTimesUnset) {
    EXPECT_EQ(TimeUtilities::AddHours(0, 5), 0);
    EXPECT_EQ(TimeUtilities::AddDays(-1, 5), 0);
    EXPECT_EQ(TimeUtilities::AddHours(NOW_VALUE, 5), NOW_VALUE + 5 * HOUR);
    EXPECT_EQ(TimeUtilities::AddMinutes(NOW_VALUE, -90), NOW_VALUE - 90 * MINUTE);
    EXPECT_EQ(TimeUtilities::AddSeconds(NOW, 7), NOW + 7 * SECOND);
    EXPECT_EQ(TimeUtilities::AddDays(NOW_VALUE, -1), NOW_VALUE - DAY);
    EXPECT_EQ(TimeUtilities::AddTime(NOW_VALUE, 1, 2, 3), NOW_VALUE + HOUR + 2 * MINUTE + 3 * SECOND);
    EXPECT_EQ(TimeUtilities::SubtractTime(NOW_VALUE, 1, 2, 3), NOW_VALUE - HOUR - 2 * MINUTE - 3 * SECOND);
    EXPECT_EQ(TimeUtilities::AddTimeSpan(NOW_VALUE, TimeSpan::FromSeconds(-30)), NOW_VALUE - 30 * SECOND);
    EXPECT_EQ(TimeUtilities::AddTimeSpan(0, TimeSpan::FromSeconds(30)), 0);
    EXPECT_EQ(TimeUtilities::GetFutureTimeFromNow(1, 2, 3), NOW_VALUE + HOUR + 2 * MINUTE + 3 * SECOND);
    // Results stay inside the calendar.
    EXPECT_EQ(TimeUtilities::AddDays(NOW_VALUE, 5'000'000), Calendar::MAX_TICKS | UTC);
}

TEST(TimeDataTest, MinutesSecondsAndText) {
    // A single argument is a number of seconds and is split: 125 gives 2 and 5. Negative input
    // truncates toward zero, so -75 gives -1 and -15.
    TimeData fromSeconds(125);
    EXPECT_EQ(fromSeconds.Min, 2);
    EXPECT_EQ(fromSeconds.Sec, 5);
    TimeData negative(-75);
    EXPECT_EQ(negative.Min, -1);
    EXPECT_EQ(negative.Sec, -15);
    // Two arguments are stored as given; 70 seconds do not carry into the minutes.
    TimeData both(3, 70);
    EXPECT_EQ(both.Min, 3);
    EXPECT_EQ(both.Sec, 70);

    // Two digits are a minimum width: 6000 s are 100 minutes and print as 100:00. The argument is
    // put in front of the text.
    EXPECT_EQ(TimeData(2, 5).FormatTime(""), "02:05");
    EXPECT_EQ(TimeData(6000).FormatTime(""), "100:00");
    EXPECT_EQ(TimeData(9).FormatTime("+"), "+00:09");
    EXPECT_TRUE(TimeData(0).IsZero());
    EXPECT_FALSE(TimeData(0, 1).IsZero());
}

} // namespace
