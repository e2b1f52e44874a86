#pragma once
/// The save record of what the player owns: gold, diamonds, energy and the time of the last energy use.
#include <cstdint>

#include "data/Prefs/PrefData.h"
#include "data/Prefs/PrefValue.h"

/// Holds state only: the ledger changes gold and diamonds, the energy manager energy and its use time.
class CurrencyPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "CurrencyPrefs";
    static constexpr int64_t INITIAL_GOLD = 500;
    static constexpr int64_t INITIAL_DIA = 50;
    static constexpr int64_t MAX_ENERGY = 100;

    CurrencyPrefs();

    PrefValue<int64_t>& Gold() { return _gold; }
    PrefValue<int64_t>& Dia() { return _dia; }
    PrefValue<int64_t>& Energy() { return _energy; }

    /// Time values (UTC ticks plus the kind bits; 0 means not set). Writing the stored value does nothing.
    int64_t LatestExitTime() const { return _latestExitTime; }
    void SetLatestExitTime(int64_t time);
    int64_t EnergyUseTime() const { return _energyUseTime; }
    void SetEnergyUseTime(int64_t time);

    /// The start values; does not mark the record dirty.
    void Clear() override;

    static const eng::NrbfClass<CurrencyPrefs>& NrbfDescribe();

protected:
    void RebindPrefValues() override;

private:
    PrefValue<int64_t> _gold;
    PrefValue<int64_t> _dia;
    PrefValue<int64_t> _energy;
    int64_t _latestExitTime = 0;
    int64_t _energyUseTime = 0;
};
