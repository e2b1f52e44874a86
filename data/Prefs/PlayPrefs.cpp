/*
 * Plain fields are changed through setters that end in OnChanged, which marks the record for the
 * next save. Level and experience are PrefValue members that hold a link to their record instead,
 * so they have to be bound again whenever the record lands at a new address.
 */
#include "data/Prefs/PlayPrefs.h"

#include "data/Prefs/GameLibrary.h"

PlayPrefs::PlayPrefs() : PrefData(KEY) {
    Clear();
}

void PlayPrefs::SetIsAcceptedRating(bool accepted) {
    _isAcceptedRating = accepted;
    OnChanged();
}

void PlayPrefs::SetFirstSessionTime(int64_t time) {
    _firstSessionTime = time;
    OnChanged();
}

void PlayPrefs::SetLastSessionTime(int64_t time) {
    _lastSessionTime = time;
    OnChanged();
}

void PlayPrefs::SetSessionCount(int32_t count) {
    _sessionCount = count;
    OnChanged();
}

void PlayPrefs::Clear() {
    _firstSessionTime = 0;
    _lastSessionTime = 0;
    // Assigning a fresh PrefValue replaces the link along with the number, hence the `this`.
    _level = PrefValue<uint32_t>(0, this);
    _exp = PrefValue<uint32_t>(0, this);
}

// Reached through OnDeserialized: PrefIO moves a read record into its final heap object, so links
// made earlier would not point at it.
void PlayPrefs::RebindPrefValues() {
    _level.Rebind(this);
    _exp.Rebind(this);
}

const eng::NrbfClass<PlayPrefs>& PlayPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<PlayPrefs>(KEY, GAME_LIBRARY)
                              .Field("_isAcceptedRating", &PlayPrefs::_isAcceptedRating)
                              .Field("_firstSessionTime", &PlayPrefs::_firstSessionTime)
                              .Field("_lastSessionTime", &PlayPrefs::_lastSessionTime)
                              .Field("_sessionCount", &PlayPrefs::_sessionCount)
                              .Field("_level", &PlayPrefs::_level)
                              .Field("_exp", &PlayPrefs::_exp);
    return c;
}
