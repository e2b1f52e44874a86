#pragma once
/// The charges of a generator: one charge per interval below full, a full refill some minutes after it ran
/// empty, caught up from the saved dates.
#include <cstdint>
#include <optional>

#include "data/BatteryData.h"
#include "data/BoardItemProperty.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Event.h"
#include "frame/utilities/TimeSpan.h"

class ItemOrigin;

/// Steps are scheduled from the saved UTC charge start, so time spent paused or in the background is granted
/// when the loop next looks (once a frame), with the start advanced by whole intervals. The count may exceed
/// FullCount only through Charge, SetCount and the first overcharge.
class ItemOriginBattery {
public:
    ItemOriginBattery(ItemOrigin* item, std::shared_ptr<BatteryData> data, const BoardItemProperty* prop);
    ~ItemOriginBattery();
    ItemOriginBattery(const ItemOriginBattery&) = delete;
    ItemOriginBattery& operator=(const ItemOriginBattery&) = delete;

    int FullCount() const { return _fullCount; }
    bool IsCharging() const { return _isCharging; }
    int Count() const { return int(_batteryData->count); }
    /// Until the next step while charging; zero otherwise.
    TimeSpan RemainTime() const;
    eng::Event<> OnCountChanged;

    void AddCount(int n);
    /// One charge per spawn; reaching 0 clears the selection.
    void Consume(int n);
    void SetCount(int n);
    /// The Clock tool: adds with no upper limit.
    void Charge(int n);
    void ChargeFull();
    void SetZero();
    void StartCharging();
    void StopCharging();
    /// Stops charging and drops every OnCountChanged subscriber.
    void Dispose();

    /// Grants every step due at the given moment (a UTC time value): below full one per whole interval since
    /// the charge start, empty a refill once the full interval has passed. Returns whether the count changed.
    bool CatchUp(int64_t now);

private:
    void SetCountValue(int64_t count);
    eng::Task<> ChargeLoop(eng::CancellationToken token);
    int64_t NextDue() const;

    ItemOrigin* _item;
    std::shared_ptr<BatteryData> _batteryData;
    const BoardItemProperty* _prop;
    int _fullCount = 0;
    int _chargeIntervalSec = 0;
    int _fullChargeMin = 0;
    bool _isCharging = false;
    std::optional<eng::CancellationSource> _chargeCts;
    std::optional<int64_t> _nextChargeTime;
};
