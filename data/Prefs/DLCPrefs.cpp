/*
 * Keeps one end time per period id and calls OnChanged when the map is altered; lookups insert
 * nothing.
 */
#include "data/Prefs/DLCPrefs.h"

#include "data/Prefs/GameLibrary.h"

DLCPrefs::DLCPrefs() : PrefData(KEY) {
    Clear();
}

int64_t DLCPrefs::GetEndDateTicks(const std::string& id) const {
    auto it = _endDateTicks.find(id);
    return it == _endDateTicks.end() ? 0 : it->second;
}

void DLCPrefs::SetEndDateTicks(const std::string& id, int64_t ticks) {
    auto it = _endDateTicks.find(id);
    // Presence is tested as well as the value: setting 0 for an absent id stores an entry, and
    // HasLifeCycle then answers true.
    if (it != _endDateTicks.end() && it->second == ticks) return;
    _endDateTicks[id] = ticks;
    OnChanged();
}

bool DLCPrefs::HasLifeCycle(const std::string& id) const {
    return _endDateTicks.count(id) > 0;
}

void DLCPrefs::RemoveLifeCycle(const std::string& id) {
    if (_endDateTicks.erase(id) > 0) OnChanged();
}

void DLCPrefs::ClearAllLifeCycles() {
    _endDateTicks.clear();
    OnChanged();
}

void DLCPrefs::Clear() {
    _endDateTicks.clear();
    // The constructor calls Clear, so a new record reports a change too.
    OnChanged();
}

const eng::NrbfClass<DLCPrefs>& DLCPrefs::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<DLCPrefs>(KEY, GAME_LIBRARY).Field("_endDateTicks", &DLCPrefs::_endDateTicks);
    return c;
}
