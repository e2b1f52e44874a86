/*
 * Resets the currency record and describes its fields to the serializer. The time setters call
 * OnChanged themselves, while each amount is a PrefValue tied to this record as its owner.
 */
#include "data/Prefs/CurrencyPrefs.h"

#include "data/Prefs/GameLibrary.h"

CurrencyPrefs::CurrencyPrefs() : PrefData(KEY) {
    Clear();
}

void CurrencyPrefs::SetLatestExitTime(int64_t time) {
    if (time == _latestExitTime) return;
    _latestExitTime = time;
    OnChanged();
}

void CurrencyPrefs::SetEnergyUseTime(int64_t time) {
    if (time == _energyUseTime) return;
    _energyUseTime = time;
    OnChanged();
}

void CurrencyPrefs::Clear() {
    // Whole PrefValue objects are replaced here, so each one has to receive this record as its
    // owner again.
    _gold = PrefValue<int64_t>(INITIAL_GOLD, this);
    _dia = PrefValue<int64_t>(INITIAL_DIA, this);
    _energy = PrefValue<int64_t>(MAX_ENERGY, this);
    _latestExitTime = 0;
    _energyUseTime = 0;
}

// Ties the amounts to this object again, since a PrefValue from another instance would carry that
// one as its owner.
void CurrencyPrefs::RebindPrefValues() {
    _gold.Rebind(this);
    _dia.Rebind(this);
    _energy.Rebind(this);
}

const eng::NrbfClass<CurrencyPrefs>& CurrencyPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<CurrencyPrefs>(KEY, GAME_LIBRARY)
                              .Field("_gold", &CurrencyPrefs::_gold)
                              .Field("_dia", &CurrencyPrefs::_dia)
                              .Field("_energy", &CurrencyPrefs::_energy)
                              .Field("_latestExitTime", &CurrencyPrefs::_latestExitTime)
                              .Field("_energyUseTime", &CurrencyPrefs::_energyUseTime);
    return c;
}
