/*
 * Computes, saves and reloads the end of a named period. Construction runs the optional first-time
 * callback, then Initialize takes the stored end or makes a new one. Later refreshes replace both
 * the member and the stored value, and each expiry test reads the clock anew. Without a store the
 * period lives in memory alone.
 */
#include "frame/utilities/DateLifeCycle.h"

#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "frame/utilities/LifeCycleStore.h"

using eng::Calendar;

DateLifeCycle::DateLifeCycle(Type type, std::string lifeCycleId, std::function<void()> onFirstInit)
    : _type(type), _lifeCycleId(std::move(lifeCycleId)), _prefs(LifeCycleStore::Current()) {
    // Comes before Initialize, which stores an end for a new id; the callback depends on finding
    // none.
    RunFirstInit(onFirstInit);
    Initialize(true);
}

DateLifeCycle::DateLifeCycle(int addMinFromNow, std::string lifeCycleId, std::function<void()> onFirstInit,
                             bool setEndDate)
    : _addMinFromNow(addMinFromNow), _lifeCycleId(std::move(lifeCycleId)), _prefs(LifeCycleStore::Current()) {
    RunFirstInit(onFirstInit);
    Initialize(setEndDate);
}

DateLifeCycle::DateLifeCycle(int addMinFromNow, std::string lifeCycleId, bool setEndDate)
    : DateLifeCycle(addMinFromNow, std::move(lifeCycleId), std::function<void()>{}, setEndDate) {}

void DateLifeCycle::RunFirstInit(const std::function<void()>& onFirstInit) {
    if (onFirstInit && _prefs && !_prefs->HasLifeCycle(_lifeCycleId)) onFirstInit();
}

void DateLifeCycle::Store(int64_t ticks) {
    if (_prefs) _prefs->SetEndDateTicks(_lifeCycleId, ticks);
}

void DateLifeCycle::Initialize(bool setEndDate) {
    int64_t ticks = _prefs ? _prefs->GetEndDateTicks(_lifeCycleId) : 0;
    // A stored end that has already passed is kept, so the owner still sees the period as expired
    // after a restart.
    if (ticks == 0 && setEndDate) {
        ticks = CalcEndDateTicks();
        Store(ticks);
    }
    _endDate = ticks;
    if (CheckExpired() && OnExpired) OnExpired();
}

TimeSpan DateLifeCycle::RemainDate() const {
    return TimeSpan(_endDate - eng::UtcClock::NowTicks());
}

bool DateLifeCycle::CheckExpired() const {
    return RemainDate().Ticks <= 0;
}

void DateLifeCycle::RefreshEndDate() {
    const int64_t ticks = CalcEndDateTicks();
    Store(ticks);
    _endDate = ticks;
}

bool DateLifeCycle::HasDayChanged() const {
    // A period made from minutes keeps the type Day, so this test applies to it too.
    return _type == Type::Day && eng::UtcClock::NowTicks() > _endDate;
}

void DateLifeCycle::ResetToDefaultDuration(int minutes) {
    _endDate = CalcEndDateTicks(minutes);
    Store(_endDate);
}

int64_t DateLifeCycle::CalcEndDateTicks() const {
    return _addMinFromNow > 0 ? CalcEndDateTicks(_addMinFromNow) : CalcEndDateTicks(_type);
}

int64_t DateLifeCycle::CalcEndDateTicks(Type type) {
    const int64_t now = eng::UtcClock::NowTicks();
    const int64_t today = Calendar::StartOfDay(now);
    switch (type) {
    case Type::Day:
        return Calendar::AddDays(today, 1);
    case Type::EveryWeek:
        // With Sunday as 0, a Wednesday adds 7 - 3 = 4 days and a Sunday the full 7.
        return Calendar::AddDays(today, 7 - Calendar::DayOfWeek(now));
    case Type::TwoDay:
        return Calendar::AddDays(today, 2);
    case Type::Weekly:
    default:
        // Counts from now, not from midnight, so the end keeps the current time of day.
        return Calendar::AddDays(now, 7);
    }
}

int64_t DateLifeCycle::CalcEndDateTicks(int minutes) {
    return Calendar::AddMinutes(eng::UtcClock::NowTicks(), minutes);
}
