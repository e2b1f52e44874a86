#pragma once
/// One period of the mini-board event calendar: which event runs from which UTC date to which.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/ICsvGenerate.h"
#include "data/MiniBoardEventType.h"

class MiniBoardScheduleProperty : public ICsvGenerate {
public:
    MiniBoardEventType type = MiniBoardEventType::None;
    /// Year, month, day.
    std::vector<int16_t> startDateShorts;
    std::vector<int16_t> endDateShorts;

    /// Columns key (the event type), start_date, close_date ([y,m,d]).
    bool FromCsv(const CsvRowMap& data) override;

    /// UTC ticks of the start date at 00:00:00; 0 (with an error log) when the cell is no calendar date.
    int64_t startDate() const;
    /// UTC ticks of the end date at 23:59:59; 0 (with an error log) when the cell is no calendar date.
    int64_t endDate() const;
    /// Now (UTC) is at or after the start and at or before the end; false when either date is invalid.
    bool IsActive() const;

private:
    std::optional<int64_t> DateTicks(const std::vector<int16_t>& date, bool endOfDay) const;
};
