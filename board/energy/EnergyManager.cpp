/*
 * Holds the rules for spending, adding and regenerating energy on top of the saved currency
 * record. Regeneration is computed from a stored clock rather than counted, so one step can grant
 * many points after a long absence. Spending and adding both go through SetEnergy, which starts or
 * idles that clock as the value crosses the maximum. Initialize must run first, since it fetches
 * the record the other methods depend on.
 */
#include "board/energy/EnergyManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "board/scene/GameContentsManager.h"
#include "data/DataManager.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/TimeUtilities.h"

namespace {

// Compares against the limits before adding, because signed overflow is undefined in C++; an
// out-of-range sum becomes the nearest limit.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
    return a + b;
}

/// What one generator tap costs at the current booster level.
int64_t TapCost() {
    const GameContentsManager* contents = Main::GameContents();
    return GameContentsManager::EnergyCost(contents ? contents->EnergyBoosterLevel() : 1);
}

} // namespace

EnergyManager::EnergyManager() = default;
EnergyManager::~EnergyManager() = default;

bool EnergyManager::Initialize() {
    if (!ContentManager::Initialize()) return false;
    _prefs = Prefs::Get<CurrencyPrefs>();
    if (!_prefs) {
        eng::Log::Error("[EnergyManager] the currency record is not loaded");
        // Initialization still succeeds here; without the record Current() reads 0, spending fails
        // and regeneration steps do nothing.
        return true;
    }
    // Runs before InitializeRefillTime so that points are granted from the saved clock. It skips
    // the frame guard, so a regular Update in the same frame is still accepted.
    UpdateEnergy(false);
    InitializeRefillTime();
    if (DataManager* data = Main::Data()) {
        eng::LifetimeToken::Watch life = _life.GetWatch();
        data->SetUseEnergy([this, life](std::string_view reason, int64_t amount) {
            if (!life) return false;
            return UseEnergy(reason, amount);
        });
    }
    return true;
}

int64_t EnergyManager::Max() const {
    return CurrencyPrefs::MAX_ENERGY;
}

int64_t EnergyManager::Current() const {
    return _prefs ? _prefs->Energy().Value() : 0;
}

void EnergyManager::Update() {
    UpdateEnergy(true);
}

bool EnergyManager::CanUseEnergy(std::string_view reason, int64_t amount) {
    if (Current() >= amount) return true;
    OpenEnergyShop(reason);
    return false;
}

bool EnergyManager::UseEnergy(std::string_view reason, int64_t amount) {
    if (!_prefs) {
        eng::Log::Error("[EnergyManager] UseEnergy(): the currency record is not loaded");
        return false;
    }
    if (!CanUseEnergy(reason, amount)) return false;
    const int64_t before = Current();
    // Negating the smallest int64_t would overflow, so that amount is replaced by the largest
    // value; the addition then saturates as well.
    SetEnergy(SaturatingAdd(before, amount == std::numeric_limits<int64_t>::min()
                                        ? std::numeric_limits<int64_t>::max()
                                        : -amount));
    if (amount > 0) {
        if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>())
            log->Action(GameActionType::USE_ENERGY, "",
                        int32_t(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max())));
        _prefs->Energy().DisplayValueSync();
    }
    return true;
}

void EnergyManager::AddEnergy(int64_t amount) {
    if (amount <= 0 || !_prefs) return;
    SetEnergy(SaturatingAdd(Current(), amount));
}

TimeData EnergyManager::GetRemainRefillTime() const {
    if (!_prefs) return TimeData(0);
    const int64_t clock = _prefs->EnergyUseTime();
    if (clock == TimeUtilities::TimeMin() || Current() >= Max()) return TimeData(0);
    const float interval = float(REFILL_INTERVAL);
    const float r = std::fmod(TimeUtilities::GetElapsedTime(clock), interval);
    const float left = interval - r;
    // Within 0.01 minutes (0.6 seconds) of the start of an interval the countdown reads zero
    // instead of a full two minutes.
    if (std::fabs(left - interval) < 0.01f) return TimeData(0);
    // Minutes become whole seconds, rounded up: 3.5 minutes elapsed gives r = 1.5 and left = 0.5,
    // so 30 seconds remain.
    return TimeData(int32_t(std::ceil(left * 60.0f)));
}

void EnergyManager::UpdateEnergy(bool frameGuard) {
    if (!_prefs) return;
    if (frameGuard) {
        const int64_t frame = eng::Time::FrameCount();
        // The frame is recorded even when the step then grants nothing, so a second guarded call
        // in that frame always returns here.
        if (_lastRefillFrame == frame) return;
        _lastRefillFrame = frame;
    }
    const int64_t clock = _prefs->EnergyUseTime();
    const int64_t current = Current();
    if (clock == TimeUtilities::TimeMin() || current >= Max()) return;
    // The factor 0.5 is one over REFILL_INTERVAL, so the two must change together. After 7 minutes
    // this gives floor(3.5) = 3 steps, and the clock later moves on by 6 minutes, which keeps the
    // odd minute towards the next point.
    const int64_t steps = int64_t(std::floor(TimeUtilities::GetElapsedTime(clock) * 0.5f));
    if (steps <= 0) return;
    // Regeneration stops at the maximum: 98 plus 3 steps gives 100, and the clock then goes idle,
    // dropping any leftover time.
    const int64_t newEnergy = std::min(SaturatingAdd(current, steps), Max());
    if (newEnergy == current) return;
    _prefs->Energy().SetValue(newEnergy);
    if (newEnergy >= Max()) SendChargeComplete(steps, current, newEnergy);
    if (_needUpdate) _prefs->Energy().DisplayValueSync();
    if (newEnergy >= Max())
        _prefs->SetEnergyUseTime(TimeUtilities::TimeMin());
    else
        _prefs->SetEnergyUseTime(TimeUtilities::GetLaterTime(clock, steps * REFILL_INTERVAL));
}

void EnergyManager::InitializeRefillTime() {
    if (!_prefs) return;
    if (Current() >= Max())
        _prefs->SetEnergyUseTime(TimeUtilities::TimeMin());
    else if (_prefs->EnergyUseTime() == TimeUtilities::TimeMin())
        _prefs->SetEnergyUseTime(TimeUtilities::TimeCurrent());
}

// Callers must have checked _prefs, as it is used here without a null check.
void EnergyManager::SetEnergy(int64_t value) {
    _prefs->Energy().SetValue(value);
    // The clock runs exactly while energy is below the maximum, so time spent full never turns into points.
    InitializeRefillTime();
}

void EnergyManager::SendChargeComplete(int64_t steps, int64_t before, int64_t after) const {
    EventManager* events = Main::Event();
    if (!events) return;
    sdk::Properties properties = sdk::NoProperties();
    properties["charge_type"] = "auto_recovery";
    properties["energy_charge_amount"] = steps;
    properties["energy_balance_after"] = after;
    properties["diamond_spent"] = 0;
    // Empty means the player could not afford a tap before the refill.
    properties["energy_was_empty"] = before < TapCost();
    events->SendEvent("te_energy_charge_complete", properties);
}

void EnergyManager::OpenEnergyShop(std::string_view reason) const {
    if (_openEnergyShop) {
        _openEnergyShop(reason);
        return;
    }
    eng::Log::InfoF("[EnergyManager] the energy shop is not available (reason: {})", std::string(reason));
}
