/*
 * Creates the gift calendars on demand and brings them to the current day when they are queried.
 * CanReceive does the daily turn and CanOpen builds on it. GetData hands out the stored object
 * itself, so edits through that reference are reported only once UpdateData is called.
 */
#include "data/Prefs/DailyGiftPrefs.h"

#include "data/Prefs/GameLibrary.h"
#include "frame/utilities/DateLifeCycle.h"

const eng::NrbfClass<DailyGiftData>& DailyGiftData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<DailyGiftData>("DailyGiftData", GAME_LIBRARY)
                              .Field("day", &DailyGiftData::day)
                              .Field("dailyReceived", &DailyGiftData::dailyReceived)
                              .Field("day7Received", &DailyGiftData::day7Received)
                              .Field("dailyVisit", &DailyGiftData::dailyVisit);
    return c;
}

DailyGiftPrefs::DailyGiftPrefs() : PrefData(KEY) {
    Clear();
}

DailyGiftData& DailyGiftPrefs::GetData(const std::string& key) {
    // The lookup inserts a null pointer for an unknown key, so the one null test covers both
    // absent and null entries.
    std::shared_ptr<DailyGiftData>& data = _checkData[key];
    if (!data) {
        data = std::make_shared<DailyGiftData>();
        OnChanged();
    }
    return *data;
}

void DailyGiftPrefs::UpdateData(const std::string& key, const DailyGiftData& data) {
    std::shared_ptr<DailyGiftData>& stored = _checkData[key];
    if (!stored) stored = std::make_shared<DailyGiftData>();
    // A caller may pass back the reference it got from GetData; nothing needs copying then, but
    // the event and the dirty mark still follow.
    if (stored.get() != &data) *stored = data;
    OnDataUpdate.Raise();
    OnChanged();
}

bool DailyGiftPrefs::CanReceive(const std::string& key, bool isLooping) {
    auto it = _checkData.find(key);
    // A new calendar stands at day 1 with no flags, so this answers true without touching the day
    // period.
    if (it == _checkData.end() || !it->second) return GetData(key).CanReceive();
    DailyGiftData& data = *it->second;

    DateLifeCycle visit(DateLifeCycle::Type::Day, PERIOD_PREFIX + key);
    // Leaves day7Received alone: a calendar finished yesterday reaches the test below with
    // dailyVisit cleared and restarts if it loops, otherwise it stays past day 7.
    if (visit.CheckExpired()) {
        data.dailyVisit = false;
        data.dailyReceived = false;
        OnChanged();
        visit.RefreshEndDate();
    }
    // Restarting a finished looping calendar is not a change of its own: it is repeated until the next save.
    if (data.day7Received && !data.dailyVisit && isLooping) data.Reset();
    return data.CanReceive();
}

bool DailyGiftPrefs::CanOpen(const std::string& key, bool isLooping) {
    // CanReceive has to run first, because it clears yesterday's dailyVisit before the flag is
    // read.
    return CanReceive(key, isLooping) && !GetData(key).dailyVisit;
}

void DailyGiftPrefs::Restart(const std::string& key) {
    // Puts a new object in place, so a reference obtained earlier from GetData no longer leads to
    // the stored calendar.
    _checkData[key] = std::make_shared<DailyGiftData>();
    OnChanged();
}

void DailyGiftPrefs::Clear() {
    _checkData.clear();
}

const eng::NrbfClass<DailyGiftPrefs>& DailyGiftPrefs::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<DailyGiftPrefs>(KEY, GAME_LIBRARY).Field("_checkData", &DailyGiftPrefs::_checkData);
    return c;
}
