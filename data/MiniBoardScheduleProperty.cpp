/*
 * Reads one event period from its CSV row and tests the current UTC time against it. The dates
 * stay as number lists and are turned into ticks on each query by DateTicks, which the date
 * getters and IsActive share.
 */
#include "data/MiniBoardScheduleProperty.h"

#include <fmt/ranges.h>

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

bool MiniBoardScheduleProperty::FromCsv(const CsvRowMap& data) {
    CsvRowReader row(data, "MiniBoardScheduleProperty");
    type = ConvertValue::ToEnum(row["key"], MiniBoardEventType::None);
    startDateShorts = ConvertValue::ToShortArray(row["start_date"]);
    endDateShorts = ConvertValue::ToShortArray(row["close_date"]);
    return row.Complete();
}

std::optional<int64_t> MiniBoardScheduleProperty::DateTicks(const std::vector<int16_t>& date,
                                                            bool endOfDay) const {
    std::optional<int64_t> ticks;
    // Fewer than three parts leave the ticks empty; parts after the third are ignored.
    if (date.size() >= 3)
        ticks = endOfDay ? eng::Calendar::ToTicks(date[0], date[1], date[2], 23, 59, 59)
                         : eng::Calendar::ToTicks(date[0], date[1], date[2]);
    if (!ticks)
        eng::Log::ErrorF("[MiniBoardScheduleProperty] {}: [{}] is no calendar date", Enums::ToString(type),
                         fmt::join(date, ","));
    return ticks;
}

int64_t MiniBoardScheduleProperty::startDate() const {
    return DateTicks(startDateShorts, false).value_or(0);
}

int64_t MiniBoardScheduleProperty::endDate() const {
    return DateTicks(endDateShorts, true).value_or(0);
}

bool MiniBoardScheduleProperty::IsActive() const {
    // Uses the optional ticks, not startDate(), whose 0 for an invalid date would count as long
    // begun. Equal start and close dates give a period of one day, as the close date runs to
    // 23:59:59.
    const auto start = DateTicks(startDateShorts, false);
    const auto end = DateTicks(endDateShorts, true);
    if (!start || !end) return false;
    const int64_t now = eng::UtcClock::NowTicks();
    return now >= *start && now <= *end;
}
