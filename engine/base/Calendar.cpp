/*
 * Converts between a single count of 100-ns ticks and calendar fields, and does date arithmetic
 * and formatting on that count. Ticks passed in are clamped to the supported range, then split
 * into whole days, which std::chrono turns into a date, and a remainder that gives the time of
 * day. Only the zone functions depend on outside state: one process-wide atomic offset, or the
 * system's zone when none is injected. Formatting applies no zone, so local text needs ToLocal
 * first.
 */
#include "engine/base/Calendar.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace eng {
namespace {

/// Days from 0001-01-01 to 1970-01-01, the origin of std::chrono::sys_days.
constexpr int64_t DAYS_TO_UNIX_EPOCH = 719'162;

constexpr int NO_OFFSET = INT32_MIN;
std::atomic<int> g_zoneOffset{NO_OFFSET};

int64_t Clamp(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, Calendar::MAX_TICKS);
}

// Works in 128 bits because the product can pass int64 before the clamp is reached: one day is
// 864'000'000'000 ticks, so about 10.7 million days already overflow. A huge count in either
// direction therefore ends at the edge of the range.
int64_t AddUnits(int64_t ticks, int64_t count, int64_t unit) {
    __int128 sum = __int128(Clamp(ticks)) + __int128(count) * unit;
    return int64_t(std::clamp<__int128>(sum, 0, Calendar::MAX_TICKS));
}

std::chrono::year_month_day DateOf(int64_t ticks) {
    int64_t days = Clamp(ticks) / Calendar::TICKS_PER_DAY;
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days - DAYS_TO_UNIX_EPOCH}}};
}

} // namespace

DateTime Calendar::FromTicks(int64_t ticks) {
    ticks = Clamp(ticks);
    auto ymd = DateOf(ticks);
    int64_t inDay = ticks % TICKS_PER_DAY;
    DateTime dt;
    dt.year = int(ymd.year());
    dt.month = int(unsigned(ymd.month()));
    dt.day = int(unsigned(ymd.day()));
    dt.hour = int(inDay / TICKS_PER_HOUR);
    // The remainder drops whole hours: 01:02:03 is 62 whole minutes into the day, and 62 % 60
    // leaves 2.
    dt.minute = int(inDay / TICKS_PER_MINUTE % 60);
    dt.second = int(inDay / TICKS_PER_SECOND % 60);
    dt.fraction = int(inDay % TICKS_PER_SECOND);
    return dt;
}

std::optional<int64_t> Calendar::ToTicks(const DateTime& dt) {
    using namespace std::chrono;
    // Ranges are checked before the casts to unsigned below, where a negative month or day would
    // turn into a large number. The year bounds also keep the result within MAX_TICKS; ok() then
    // rejects days the month lacks, such as 30 February.
    if (dt.year < 1 || dt.year > 9999 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31)
        return std::nullopt;
    year_month_day ymd{year{dt.year}, month{unsigned(dt.month)}, day{unsigned(dt.day)}};
    if (!ymd.ok()) return std::nullopt;
    if (dt.hour < 0 || dt.hour > 23 || dt.minute < 0 || dt.minute > 59 || dt.second < 0 || dt.second > 59 ||
        dt.fraction < 0 || dt.fraction >= TICKS_PER_SECOND)
        return std::nullopt;
    int64_t days = sys_days{ymd}.time_since_epoch().count() + DAYS_TO_UNIX_EPOCH;
    return days * TICKS_PER_DAY + dt.hour * TICKS_PER_HOUR + dt.minute * TICKS_PER_MINUTE +
           dt.second * TICKS_PER_SECOND + dt.fraction;
}

std::optional<int64_t> Calendar::ToTicks(int year, int month, int day, int hour, int minute, int second) {
    return ToTicks(DateTime{year, month, day, hour, minute, second, 0});
}

int Calendar::DayOfWeek(int64_t ticks) {
    // 0001-01-01 was a Monday.
    return int((Clamp(ticks) / TICKS_PER_DAY + 1) % 7);
}

int Calendar::DayOfYear(int64_t ticks) {
    using namespace std::chrono;
    auto ymd = DateOf(ticks);
    sys_days first{ymd.year() / January / 1};
    return int((sys_days{ymd} - first).count()) + 1;
}

int64_t Calendar::StartOfDay(int64_t ticks) {
    ticks = Clamp(ticks);
    return ticks - ticks % TICKS_PER_DAY;
}

int64_t Calendar::AddDays(int64_t ticks, int64_t days) {
    return AddUnits(ticks, days, TICKS_PER_DAY);
}
int64_t Calendar::AddHours(int64_t ticks, int64_t hours) {
    return AddUnits(ticks, hours, TICKS_PER_HOUR);
}
int64_t Calendar::AddMinutes(int64_t ticks, int64_t minutes) {
    return AddUnits(ticks, minutes, TICKS_PER_MINUTE);
}
int64_t Calendar::AddSeconds(int64_t ticks, int64_t seconds) {
    return AddUnits(ticks, seconds, TICKS_PER_SECOND);
}

int64_t Calendar::ToBinaryUtc(int64_t ticks) {
    // MAX_TICKS is below 1 << 62, so the kind bit never overlaps the ticks and TicksFromBinary can
    // mask it off again.
    return Clamp(ticks) | UTC_KIND;
}

std::optional<int64_t> Calendar::TicksFromBinary(int64_t binary) {
    int64_t ticks = binary & (UTC_KIND - 1);
    if (ticks > MAX_TICKS) return std::nullopt;
    return ticks;
}

std::string Calendar::Pad(int64_t value, int width) {
    // Negating as unsigned gives the right magnitude even for INT64_MIN, which has no positive
    // int64 counterpart. The width counts digits only: Pad(-7, 3) is "-007".
    if (value < 0) return fmt::format("-{:0{}}", uint64_t(0) - uint64_t(value), width);
    return fmt::format("{:0{}}", value, width);
}

std::string Calendar::Format(int64_t ticks) {
    DateTime d = FromTicks(ticks);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute,
                       d.second);
}

std::string Calendar::FormatDate(int64_t ticks) {
    DateTime d = FromTicks(ticks);
    return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
}

std::string Calendar::FormatTime(int64_t ticks) {
    DateTime d = FromTicks(ticks);
    return fmt::format("{:02}:{:02}:{:02}", d.hour, d.minute, d.second);
}

void Calendar::SetZoneOffsetMinutes(int minutes) {
    g_zoneOffset = minutes;
}
void Calendar::UseSystemZone() {
    g_zoneOffset = NO_OFFSET;
}

int Calendar::ZoneOffsetMinutes(int64_t utcTicks) {
    // Read once, so a concurrent UseSystemZone cannot slip the NO_OFFSET marker in between the
    // test and the return.
    int injected = g_zoneOffset;
    if (injected != NO_OFFSET) return injected;
    std::time_t t = std::time_t((Clamp(utcTicks) - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return int(local.tm_gmtoff / 60);
}

int64_t Calendar::ToLocal(int64_t utcTicks) {
    return AddMinutes(utcTicks, ZoneOffsetMinutes(utcTicks));
}

} // namespace eng
