#pragma once
/// The save record of the daily gift calendars, one per gift key.
#include <map>
#include <memory>
#include <string>

#include "data/Prefs/DailyGiftData.h"
#include "data/Prefs/PrefData.h"
#include "engine/core/Event.h"

/// Days are UTC days, told apart by the period "daily_gift/<key>" (saved in DLCPrefs). The main gift loops
/// (restarts after day 7); an event's gift does not.
class DailyGiftPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "DailyGiftPrefs";
    static constexpr const char* DAILY_BASIC = "daily_basic";
    /// Followed by the lower-case name of the mini-board event type.
    static constexpr const char* MINIBOARD_PREFIX = "daily_miniboard/";
    static constexpr const char* PERIOD_PREFIX = "daily_gift/";

    DailyGiftPrefs();

    /// The stored calendar; an absent one is created at day 1, stored and marks the record dirty.
    DailyGiftData& GetData(const std::string& key);
    /// Stores the calendar, raises OnDataUpdate, marks the record dirty.
    void UpdateData(const std::string& key, const DailyGiftData& data);
    /// Brings the calendar to today (a new UTC day clears the day's flags; a looping calendar finished on an
    /// earlier day restarts) and answers whether today's gift can be taken.
    bool CanReceive(const std::string& key, bool isLooping);
    /// CanReceive and the popup was not opened today.
    bool CanOpen(const std::string& key, bool isLooping);
    /// Starts the key's calendar anew at day 1 (a new run of a mini-board event); marks the record dirty.
    void Restart(const std::string& key);
    /// No calendars.
    void Clear() override;

    /// Raised by UpdateData (not saved).
    eng::Event<> OnDataUpdate;

    static const eng::NrbfClass<DailyGiftPrefs>& NrbfDescribe();

private:
    std::map<std::string, std::shared_ptr<DailyGiftData>> _checkData;
};
