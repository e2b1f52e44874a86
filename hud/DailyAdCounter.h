#pragma once
/// A day-long counter of watched ads, kept in SimplePrefs under its key.
#include <cstdint>
#include <optional>
#include <string>

#include "frame/utilities/DateLifeCycle.h"

/// Reset when its day period is new or has run out, checked once when the button is first set up (the board
/// screen is rebuilt each time the board scene loads).
class DailyAdCounter {
public:
    explicit DailyAdCounter(std::string key) : _key(std::move(key)) {}
    void Check();
    int Count() const;
    void Add();
    const std::string& Key() const { return _key; }
    int64_t PeriodEnd() const { return _period ? _period->EndDate() : 0; }

private:
    std::string _key;
    std::optional<DateLifeCycle> _period;
};
