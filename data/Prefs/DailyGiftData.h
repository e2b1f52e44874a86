#pragma once
/// Where the player stands in one seven-day gift calendar.
#include <cstdint>

#include "engine/serial/NrbfClass.h"

class DailyGiftData {
public:
    /// The calendar day whose gift is next: 1 to 7, 8 once day 7 was taken.
    int32_t day = 1;
    /// A gift was taken today.
    bool dailyReceived = false;
    bool day7Received = false;
    /// The gift popup was opened today.
    bool dailyVisit = false;

    /// A day is left and today's gift was not taken.
    bool CanReceive() const { return day < 8 && !dailyReceived; }
    /// Day 1, all three flags false.
    void Reset() { *this = DailyGiftData(); }

    static const eng::NrbfClass<DailyGiftData>& NrbfDescribe();
};
