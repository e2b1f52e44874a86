#pragma once
/// Keeps the player's energy and its regeneration: one point every 2 minutes up to 100, also while the game
/// is closed; rewards and purchases may raise it above 100.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/base/LifetimeToken.h"
#include "frame/managers/ContentManager.h"
#include "frame/utilities/TimeData.h"

class CurrencyPrefs;

/// The regeneration clock (CurrencyPrefs::EnergyUseTime) is idle (0) whenever energy is at or above Max and
/// runs otherwise: a step counts whole 2-minute intervals since it and moves it on by the intervals granted.
/// Main thread only.
class EnergyManager : public ContentManager {
public:
    /// Minutes per regenerated point.
    static constexpr int REFILL_INTERVAL = 2;
    static constexpr const char* LOW_ENERGY_REASON = "low_energy_warning";

    EnergyManager();
    ~EnergyManager() override;

    /// First call only: takes the currency record, grants the points earned while the game was closed, sets
    /// the clock and becomes the ledger's energy service.
    bool Initialize() override;
    void Clear() override { ContentManager::Clear(); }

    int64_t Max() const;
    /// The saved energy; 0 before Initialize.
    int64_t Current() const;
    bool IsFull() const { return Current() >= Max(); }

    /// A regeneration step, at most one per frame. The energy counter calls it once a second while not full.
    void Update();
    /// True when the energy covers the amount; otherwise opens the energy shop with the reason.
    bool CanUseEnergy(std::string_view reason, int64_t amount);
    /// Spends the amount (a negative amount adds, without a cap); false with nothing changed when it is not
    /// covered. A spend is counted in the action log and shown at once.
    bool UseEnergy(std::string_view reason, int64_t amount);
    /// Adds a positive amount (may pass Max); zero and negative amounts do nothing.
    void AddEnergy(int64_t amount);
    /// Whether a regeneration step also shows the new energy (off while a reward icon is flying).
    void SetNeedUpdate(bool needUpdate) { _needUpdate = needUpdate; }
    bool NeedUpdate() const { return _needUpdate; }
    /// The countdown to the next point; zero while the clock is idle or energy is full.
    TimeData GetRemainRefillTime() const;

    /// Opens the energy shop popup for a reason. Default: logs, until the shop registers itself here.
    void SetOpenEnergyShop(std::function<void(std::string_view reason)> open) {
        _openEnergyShop = std::move(open);
    }

private:
    /// Grants the whole intervals since the clock; frameGuard allows one step per frame.
    void UpdateEnergy(bool frameGuard);
    /// Idle at or above Max; started now below Max when idle; a running clock below Max is kept.
    void InitializeRefillTime();
    void SendChargeComplete(int64_t steps, int64_t before, int64_t after) const;
    void OpenEnergyShop(std::string_view reason) const;
    void SetEnergy(int64_t value);

    CurrencyPrefs* _prefs = nullptr;
    int64_t _lastRefillFrame = -1;
    bool _needUpdate = true;
    std::function<void(std::string_view reason)> _openEnergyShop;
    /// Expires with the manager, so the ledger's handle to UseEnergy never calls a dead manager.
    eng::LifetimeToken _life;
};
