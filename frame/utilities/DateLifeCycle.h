#pragma once
/// A named span of time ending at a computed UTC moment (next midnight, next Sunday, in a week, ...), whose
/// end is saved under its id so it survives restarts and is shared by every period of that id.
#include <cstdint>
#include <functional>
#include <string>

#include "frame/utilities/TimeSpan.h"

class LifeCycleStore;

/// Owners ask CheckExpired(), reset their own counters when it is true, then call RefreshEndDate(). Ends are
/// UTC tick counts (100 ns since 0001-01-01), saved as such in the LifeCycleStore (DLCPrefs). Main thread
/// only.
class DateLifeCycle {
public:
    enum class Type : int32_t {
        /// Ends at the next UTC midnight.
        Day = 0,
        /// Ends at the next Sunday 00:00 UTC (on a Sunday, the Sunday a week later).
        EveryWeek = 1,
        /// Ends seven days after the moment it is computed.
        Weekly = 2,
        /// Ends at the second UTC midnight from now.
        TwoDay = 3,
    };

    /// When onFirstInit is given and nothing is stored for the id, it runs at once; then Initialize(true).
    DateLifeCycle(Type type, std::string lifeCycleId, std::function<void()> onFirstInit = {});
    /// A period of addMinFromNow minutes (the kind stays Day and decides when the minutes are 0 or less).
    DateLifeCycle(int addMinFromNow, std::string lifeCycleId, std::function<void()> onFirstInit,
                  bool setEndDate);
    DateLifeCycle(int addMinFromNow, std::string lifeCycleId, bool setEndDate);

    /// Raised by Initialize when the period is already over then. Initialize runs inside the constructors,
    /// before this can be set.
    std::function<void()> OnExpired;

    /// Loads the stored end; with setEndDate and nothing stored (or 0), computes one from now and stores it.
    void Initialize(bool setEndDate);

    /// The end in UTC ticks; 0 (the first moment of year 1) when none is stored.
    int64_t EndDate() const { return _endDate; }
    /// Replaces the end in memory only.
    void SetEndDate(int64_t ticks) { _endDate = ticks; }
    /// End minus now; negative once the end has passed.
    TimeSpan RemainDate() const;
    /// The end is at or before now.
    bool CheckExpired() const;
    /// Starts the next period from now: computes, stores and keeps the new end.
    void RefreshEndDate();
    /// For Day only: now is strictly after the end. False for every other kind.
    bool HasDayChanged() const;
    /// Ends the period the given minutes from now (stored); the kind and minute count stay for the next
    /// refresh.
    void ResetToDefaultDuration(int minutes);

    /// The end of a period started now: by the minutes when above 0, else by the kind.
    int64_t CalcEndDateTicks() const;
    /// The end of a period of this kind started now (an unknown kind ends like Weekly).
    static int64_t CalcEndDateTicks(Type type);
    /// Now plus the minutes.
    static int64_t CalcEndDateTicks(int minutes);

    Type GetType() const { return _type; }
    int AddMinFromNow() const { return _addMinFromNow; }
    const std::string& LifeCycleId() const { return _lifeCycleId; }

private:
    void RunFirstInit(const std::function<void()>& onFirstInit);
    void Store(int64_t ticks);

    int64_t _endDate = 0;
    Type _type = Type::Day;
    int _addMinFromNow = 0;
    std::string _lifeCycleId;
    LifeCycleStore* _prefs = nullptr;
};
