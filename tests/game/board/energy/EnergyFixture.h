#pragma once
/// Boots Main headless with analytics on, real assets and a frozen UTC clock, in a data folder of the test's
/// own so that a restart reads the saved records back. Nothing of the ledger is replaced: the energy manager
/// is its energy service.
#include <cstdint>

#include "board/energy/EnergyManager.h"
#include "board/scene/GameContentsManager.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/utilities/TimeUtilities.h"
#include "tests/game/TestGame.h"

class EnergyFixture : public TestGame {
protected:
    static constexpr int64_t TICKS_PER_MINUTE = 60 * eng::UtcClock::TICKS_PER_SECOND;

    /// The next run on the same folder, minutesLater of UTC time afterwards.
    void Restart(double minutesLater) { RestartAfter(int64_t(minutesLater * double(TICKS_PER_MINUTE))); }

    EnergyManager& Energy() { return *Main::Energy(); }
    GameContentsManager& Contents() { return *Main::GameContents(); }
    CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }
    ActionLogPrefs& ActionLog() { return *Prefs::Get<ActionLogPrefs>(); }

    static int64_t NowValue() { return TimeUtilities::TimeCurrent(); }
    /// The time value that lies this many minutes before now.
    static int64_t MinutesAgo(double minutes) {
        return NowValue() - int64_t(minutes * double(TICKS_PER_MINUTE));
    }
    void AdvanceMinutes(double minutes) { h->AdvanceUtc(minutes * 60.0); }

    /// Energy and clock as a saved state would hold them.
    void SetState(int64_t energy, int64_t clock) {
        Currency().Energy().SetValue(energy);
        Currency().Energy().DisplayValueSync();
        Currency().SetEnergyUseTime(clock);
    }
};
