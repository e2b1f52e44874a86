/*
 * Checks conversion between calendar dates and 64-bit tick counts. A date goes in through ToTicks,
 * which gives an empty result when the date does not exist, and comes back through FromTicks; the
 * weekday, arithmetic, binary, formatting and local-time calls then work on the tick count alone.
 * The zone offset is shared static state, so the test that injects one hands control back to the
 * system zone before it ends.
 */
#include "engine/base/Calendar.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Only for dates that exist: value() throws on the empty result ToTicks gives for others.
int64_t T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return Calendar::ToTicks(y, mo, d, h, mi, s).value();
}

TEST(Calendar, KnownDates) {
    struct Case {
        DateTime date;
        int64_t ticks;
        // Counted from Sunday as 0, so tick 0, a Monday, gives 1.
        int dayOfWeek;
        int dayOfYear;
    };
    // Ticks, weekdays and days of the year as the reference platform's DateTime reports them.
    const Case cases[] = {
        {{1, 1, 1}, 0, 1, 1},
        {{1970, 1, 1}, 621355968000000000, 4, 1},
        {{2026, 12, 26, 9, 20, 59}, 639338736590000000, 6, 360},
        {{2000, 2, 29, 23, 59, 59, 9'990'000}, 630874655999990000, 2, 60},
        {{2024, 12, 31}, T(2024, 12, 31), 2, 366},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, Calendar::MAX_TICKS, 5, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(Calendar::ToTicks(c.date), c.ticks);
        EXPECT_EQ(Calendar::FromTicks(c.ticks), c.date);
        EXPECT_EQ(Calendar::DayOfWeek(c.ticks), c.dayOfWeek);
        EXPECT_EQ(Calendar::DayOfYear(c.ticks), c.dayOfYear);
    }
    // The fraction is in ticks, 10,000 to a millisecond: 9,990,000 / 10,000 = 999.
    EXPECT_EQ(Calendar::FromTicks(630874655999990000).Millisecond(), 999);
}

TEST(Calendar, RoundTripsAcrossTheRange) {
    // Walk in steps that hit every month, leap days and odd times of day.
    for (int64_t ticks = 0; ticks <= Calendar::MAX_TICKS; ticks += 3'123'456'789'012'345) {
        DateTime d = Calendar::FromTicks(ticks);
        // One step is about 3,615.1 days, so the time of day moves along with the date.
        ASSERT_EQ(Calendar::ToTicks(d), ticks);
    }
    // 1,098 days run from 2023 into January 2026 and so cross 29 February 2024. The extra 12,345
    // ticks keep each value off midnight, which DayOfWeek has to ignore.
    for (int64_t day = 0; day < 3 * 366; ++day) {
        int64_t ticks = T(2023, 1, 1) + day * Calendar::TICKS_PER_DAY + 12345;
        ASSERT_EQ(Calendar::ToTicks(Calendar::FromTicks(ticks)), ticks);
        ASSERT_EQ(Calendar::DayOfWeek(ticks), (day + 0) % 7) << "2023-01-01 was a Sunday";
    }
}

TEST(Calendar, RejectsDatesThatDoNotExist) {
    // Each entry has one field out of range. 1900 is divisible by 100 but not by 400, so it has no
    // 29 February, and a fraction of 10,000,000 ticks is already a full second.
    const DateTime bad[] = {
        {2025, 2, 29},    {1900, 2, 29},       {2023, 4, 31},          {0, 12, 31},
        {10000, 1, 1},    {2024, 13, 1},       {2024, 0, 1},           {2024, 1, 0},
        {2024, 1, 1, 24}, {2024, 1, 1, 0, 60}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, 0, 0, 0, 10'000'000},
        {2024, 1, 1, -1},
    };
    for (const DateTime& d : bad) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day << " " << d.hour);
        EXPECT_FALSE(Calendar::ToTicks(d).has_value());
    }
    // The counterpart of 1900 above: 2000 is divisible by 400 and is a leap year.
    EXPECT_TRUE(Calendar::ToTicks(2000, 2, 29).has_value());
}

TEST(Calendar, ArithmeticAndStartOfDay) {
    // Late on the last day of a year, so one hour or one day forward changes day, month and year
    // together.
    const int64_t t = T(2026, 12, 31, 23, 30, 15);
    EXPECT_EQ(Calendar::AddDays(t, 1), T(2027, 1, 1, 23, 30, 15));
    EXPECT_EQ(Calendar::AddDays(t, -365), T(2025, 12, 31, 23, 30, 15));
    EXPECT_EQ(Calendar::AddHours(t, 1), T(2027, 1, 1, 0, 30, 15));
    EXPECT_EQ(Calendar::AddMinutes(t, -31), T(2026, 12, 31, 22, 59, 15));
    EXPECT_EQ(Calendar::AddSeconds(t, 45), T(2026, 12, 31, 23, 31, 0));
    EXPECT_EQ(Calendar::AddDays(T(2024, 2, 28), 1), T(2024, 2, 29));
    EXPECT_EQ(Calendar::StartOfDay(t), T(2026, 12, 31));
    EXPECT_EQ(Calendar::StartOfDay(T(2026, 12, 31)), T(2026, 12, 31));
    // Clamped to the calendar's range instead of overflowing.
    EXPECT_EQ(Calendar::AddDays(t, INT64_MAX), Calendar::MAX_TICKS);
    // INT64_MIN seconds cannot be expressed as 64-bit ticks, so the limit must apply before the
    // multiplication can wrap.
    EXPECT_EQ(Calendar::AddSeconds(t, INT64_MIN), 0);
    EXPECT_EQ(Calendar::FromTicks(-5), (DateTime{1, 1, 1}));
}

TEST(Calendar, BinaryValueWithUtcKind) {
    const int64_t t = 639338736590000000;
    // The result is t plus 2^62. MAX_TICKS is below 2^62, so the kind never overlaps the ticks.
    EXPECT_EQ(Calendar::ToBinaryUtc(t), 5251024755017387904); // the reference ToBinary() of that UTC time
    EXPECT_EQ(Calendar::TicksFromBinary(5251024755017387904), t);
    EXPECT_EQ(Calendar::TicksFromBinary(t), t) << "unspecified kind";
    EXPECT_EQ(Calendar::TicksFromBinary(Calendar::ToBinaryUtc(0)), 0);
    EXPECT_EQ(Calendar::TicksFromBinary(Calendar::ToBinaryUtc(Calendar::MAX_TICKS)), Calendar::MAX_TICKS);
    EXPECT_FALSE(Calendar::TicksFromBinary(Calendar::UTC_KIND - 1).has_value());
}

TEST(Calendar, Formats) {
    const int64_t t = T(7, 3, 4, 5, 6, 7);
    EXPECT_EQ(Calendar::Format(t), "0007-03-04 05:06:07");
    EXPECT_EQ(Calendar::FormatDate(t), "0007-03-04");
    EXPECT_EQ(Calendar::FormatTime(t), "05:06:07");
    EXPECT_EQ(Calendar::Format(T(2026, 12, 26, 23, 59, 59)), "2026-12-26 23:59:59");
    EXPECT_EQ(Calendar::Pad(5, 2), "05");
    // The width is a minimum: longer numbers are not cut, and a minus sign is not counted in it.
    EXPECT_EQ(Calendar::Pad(123, 2), "123");
    EXPECT_EQ(Calendar::Pad(0, 3), "000");
    EXPECT_EQ(Calendar::Pad(-7, 2), "-07");
}

TEST(Calendar, LocalDateByInjectedZoneOffset) {
    const int64_t utc = T(2026, 12, 26, 20, 0, 0);
    Calendar::SetZoneOffsetMinutes(9 * 60);
    EXPECT_EQ(Calendar::ZoneOffsetMinutes(utc), 540);
    EXPECT_EQ(Calendar::FormatDate(Calendar::ToLocal(utc)), "2026-12-27");
    // The sign covers hours and minutes alike: -330 minutes takes 20:00 back to 14:30.
    Calendar::SetZoneOffsetMinutes(-5 * 60 - 30);
    EXPECT_EQ(Calendar::Format(Calendar::ToLocal(utc)), "2026-12-26 14:30:00");
    Calendar::SetZoneOffsetMinutes(0);
    EXPECT_EQ(Calendar::ToLocal(utc), utc);
    Calendar::UseSystemZone();
    int system = Calendar::ZoneOffsetMinutes(utc);
    // The real offset depends on the machine, so only its bounds of 840 minutes either way can be
    // checked.
    EXPECT_GE(system, -14 * 60);
    EXPECT_LE(system, 14 * 60);
}

} // namespace
} // namespace eng
