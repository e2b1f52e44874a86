#pragma once
/// The save record of who the player is: level, experience, the first-start time and a session counter.
#include <cstdint>

#include "data/Prefs/PrefData.h"
#include "data/Prefs/PrefValue.h"

class PlayPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "PlayPrefs";

    PlayPrefs();

    /// Every setter stores and marks the record dirty, also when the value is unchanged.
    bool IsAcceptedRating() const { return _isAcceptedRating; }
    void SetIsAcceptedRating(bool accepted);
    /// Time values (0 means not set).
    int64_t FirstSessionTime() const { return _firstSessionTime; }
    void SetFirstSessionTime(int64_t time);
    int64_t LastSessionTime() const { return _lastSessionTime; }
    void SetLastSessionTime(int64_t time);
    /// Board-scene entries.
    int32_t SessionCount() const { return _sessionCount; }
    void SetSessionCount(int32_t count);

    /// Level 0 is the first level.
    PrefValue<uint32_t>& Level() { return _level; }
    /// Experience towards the next level.
    PrefValue<uint32_t>& Exp() { return _exp; }

    /// Both times 0, level and experience 0; the rating flag and the session count stay as they are. Does
    /// not mark the record dirty.
    void Clear() override;

    static const eng::NrbfClass<PlayPrefs>& NrbfDescribe();

protected:
    void RebindPrefValues() override;

private:
    bool _isAcceptedRating = false;
    int64_t _firstSessionTime = 0;
    int64_t _lastSessionTime = 0;
    int32_t _sessionCount = 0;
    PrefValue<uint32_t> _level;
    PrefValue<uint32_t> _exp;
};
