/*
 * Holds the day's spin count in static memory, loaded from the preferences once and written back
 * when it changes. Reads of the count, and the price built on it, run the daily check first, so an
 * expired day is zeroed and saved before a number is returned.
 */
#include "features/RouletteChecker.h"

#include <algorithm>

#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/Time.h"

void RouletteChecker::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _prefs = Prefs::Get<SimplePrefs>();
    _dlc = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, ROULETTE_SPIN_KEY);
    _spinCount = _prefs ? _prefs->Get<int32_t>(SPIN_COUNT_KEY, 0) : 0;
}

int RouletteChecker::CurrentSpinCount() {
    Initialize();
    CheckAndResetDaily();
    return _spinCount;
}

void RouletteChecker::SetCurrentSpinCount(int count) {
    Initialize();
    if (count == _spinCount) return;
    _spinCount = count;
    if (_prefs) _prefs->Set<int32_t>(SPIN_COUNT_KEY, count);
    OnRouletteChanged.Raise();
}

void RouletteChecker::CheckAndResetDaily() {
    const int64_t frame = eng::Time::FrameCount();
    if (frame == _lastCheckFrame) return;
    // Stamped before the event below is raised, so a listener that reads the count in the same
    // frame returns at the test above.
    _lastCheckFrame = frame;
    if (!_dlc || !_dlc->CheckExpired()) return;
    _spinCount = 0;
    if (_prefs) _prefs->Set<int32_t>(SPIN_COUNT_KEY, 0);
    _dlc->RefreshEndDate();
    OnRouletteChanged.Raise();
}

TimeSpan RouletteChecker::RemainTime() {
    return _initialized && _dlc ? _dlc->RemainDate() : TimeSpan::Zero();
}

int RouletteChecker::GetDiaQty() {
    const int n = CurrentSpinCount();
    if (n == 0) return 0;
    if (n == 1) return AD_SPIN_PRICE;
    // Two spins give 10, three give 20, and eleven reach the cap of 100.
    return std::min(MAX_DIA_PRICE, 10 * n - 10);
}

void RouletteChecker::ResetForTests() {
    _dlc.reset();
    _prefs = nullptr;
    _spinCount = -1;
    _initialized = false;
    _lastCheckFrame = -1;
    OnRouletteChanged.Clear();
}
