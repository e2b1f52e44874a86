/*
 * Counts a generator's charges and refills them over time. While the count is below full,
 * ChargeLoop works out the next due moment each frame and calls CatchUp, which turns the time
 * since the saved ChargeStartDate into charges; the constructor calls it once for time spent away.
 * _chargeCts exists while a loop is active, and StopCharging clears it together with the displayed
 * charging state. Chests never enter the loop.
 */
#include "board/model/ItemOriginBattery.h"

#include <algorithm>

#include "engine/async/FrameWaits.h"
#include "engine/base/Calendar.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/TimeUtilities.h"

namespace {
/// Tick count of a moment (the kind bits dropped), so moments subtract as durations.
int64_t TicksOf(int64_t moment) {
    return moment & ((int64_t(1) << 62) - 1);
}
} // namespace

ItemOriginBattery::ItemOriginBattery(ItemOrigin* item, std::shared_ptr<BatteryData> data,
                                     const BoardItemProperty* prop)
    : _item(item), _batteryData(data ? std::move(data) : std::make_shared<BatteryData>()), _prop(prop) {
    _chargeIntervalSec = prop ? prop->chargeInterval : 0;
    _fullChargeMin = prop ? prop->fullChargeInterval : 0;
    // Without a row the full count is 0, so every count is already full and no loop starts.
    _fullCount = prop ? prop->chargeCount : 0;
    // TimeMin means no start was recorded; measured from there, the elapsed time would be huge and
    // CatchUp would fill the battery at once.
    if (_batteryData->ChargeStartDate == TimeUtilities::TimeMin())
        _batteryData->ChargeStartDate = TimeUtilities::TimeCurrent();
    // A chest keeps its charges as they are; only generators catch up.
    if (!(_prop && _prop->destroy)) CatchUp(TimeUtilities::TimeCurrent());
    StartCharging();
}

ItemOriginBattery::~ItemOriginBattery() {
    StopCharging();
}

TimeSpan ItemOriginBattery::RemainTime() const {
    if (!_isCharging || !_nextChargeTime) return TimeSpan::Zero();
    const int64_t left = TicksOf(*_nextChargeTime) - TicksOf(TimeUtilities::TimeCurrent());
    return left > 0 ? TimeSpan(left) : TimeSpan::Zero();
}

void ItemOriginBattery::SetCountValue(int64_t count) {
    // Clamping in 64 bits keeps a negative or oversized sum from wrapping in the unsigned field.
    _batteryData->count = uint32_t(std::clamp<int64_t>(count, 0, int64_t(UINT32_MAX)));
}

void ItemOriginBattery::AddCount(int n) {
    // The cap also cuts an overcharge: with a full count of 100, adding 1 to 220 leaves 100.
    // CatchUp avoids this by returning early at or above full.
    SetCountValue(std::clamp<int64_t>(int64_t(Count()) + n, 0, _fullCount));
    OnCountChanged.Raise();
    if (Count() >= _fullCount) StopCharging();
}

void ItemOriginBattery::Consume(int n) {
    if (Count() <= 0) return;
    SetCountValue(std::max<int64_t>(int64_t(Count()) - n, 0));
    if (Count() == 0) {
        // An empty battery waits for the full refill instead of the next interval, so the old loop
        // ends and the block below starts a new wait.
        StopCharging();
        GameEvents::OnItemSelect.Raise(nullptr);
    }
    OnCountChanged.Raise();
    // A running loop keeps its start date, so spending does not lose progress. With a full count
    // of 10, going from 10 to 9 starts the clock and 9 to 8 leaves it running.
    if (Count() < _fullCount && !_chargeCts) {
        _batteryData->ChargeStartDate = TimeUtilities::TimeCurrent();
        StartCharging();
    }
}

void ItemOriginBattery::SetCount(int n) {
    StopCharging();
    SetCountValue(n);
    OnCountChanged.Raise();
    if (Count() < _fullCount) {
        // Progress towards the next charge is dropped; the interval starts again from now.
        _batteryData->ChargeStartDate = TimeUtilities::TimeCurrent();
        StartCharging();
    }
}

void ItemOriginBattery::Charge(int n) {
    StopCharging();
    SetCountValue(int64_t(Count()) + n);
    OnCountChanged.Raise();
    if (Count() < _fullCount) {
        _batteryData->ChargeStartDate = TimeUtilities::TimeCurrent();
        StartCharging();
    }
}

void ItemOriginBattery::ChargeFull() {
    StopCharging();
    SetCountValue(_fullCount);
    _batteryData->ChargeStartDate = TimeUtilities::TimeCurrent();
    // No loop is started at full; the next Consume that falls below full starts one.
    OnCountChanged.Raise();
}

void ItemOriginBattery::SetZero() {
    StopCharging();
    SetCountValue(0);
    _batteryData->ChargeStartDate = TimeUtilities::TimeCurrent();
    OnCountChanged.Raise();
    StartCharging();
}

void ItemOriginBattery::StartCharging() {
    if (Count() >= _fullCount || (_prop && _prop->destroy)) {
        _isCharging = false;
        _nextChargeTime.reset();
        return;
    }
    // Cancels an earlier loop first, so two loops never charge the same count.
    StopCharging();
    _chargeCts.emplace();
    eng::CancellationToken token = _chargeCts->Token();
    eng::Task<> loop = ChargeLoop(token);
    loop.StopOn(token);
    loop.Forget("ItemOriginBattery.ChargeLoop");
}

void ItemOriginBattery::StopCharging() {
    if (_chargeCts) {
        _chargeCts->Cancel();
        _chargeCts.reset();
    }
    _isCharging = false;
    _nextChargeTime.reset();
}

void ItemOriginBattery::Dispose() {
    StopCharging();
    OnCountChanged.Clear();
}

int64_t ItemOriginBattery::NextDue() const {
    const int64_t start = _batteryData->ChargeStartDate;
    // With charges left the next single charge is due after the interval in seconds; at 0 the wait
    // is the full refill in minutes.
    return Count() > 0 ? TimeUtilities::AddSeconds(start, _chargeIntervalSec)
                       : TimeUtilities::AddMinutes(start, _fullChargeMin);
}

bool ItemOriginBattery::CatchUp(int64_t now) {
    if (Count() >= _fullCount) return false;
    const int64_t elapsed = TicksOf(now) - TicksOf(_batteryData->ChargeStartDate);
    if (Count() > 0) {
        if (_chargeIntervalSec <= 0) return false;
        const int64_t interval = int64_t(_chargeIntervalSec) * eng::Calendar::TICKS_PER_SECOND;
        // Whole intervals only, capped at the missing charges. With a 60 s interval and 150 s
        // elapsed, 3 of 10 becomes 5 and the start moves on by 120 s, so the remaining 30 s still
        // count.
        const int64_t steps = std::min<int64_t>(elapsed / interval, _fullCount - Count());
        // Also covers a clock set back, where the elapsed time is negative.
        if (steps <= 0) return false;
        AddCount(int(steps));
        if (Count() < _fullCount)
            _batteryData->ChargeStartDate =
                TimeUtilities::AddSeconds(_batteryData->ChargeStartDate, int(steps * _chargeIntervalSec));
        else
            _batteryData->ChargeStartDate = now;
        return true;
    }
    // From empty it is all or nothing: one minute short of the wait grants no charge.
    if (elapsed < int64_t(_fullChargeMin) * eng::Calendar::TICKS_PER_MINUTE) return false;
    AddCount(_fullCount);
    _batteryData->ChargeStartDate = now;
    return true;
}

eng::Task<> ItemOriginBattery::ChargeLoop(eng::CancellationToken token) {
    _isCharging = true;
    while (Count() < _fullCount && !token.IsCancellationRequested()) {
        // Worked out anew each frame, because the count or the start date may have changed since
        // the last one.
        _nextChargeTime = NextDue();
        co_await eng::NextFrame(token);
        CatchUp(TimeUtilities::TimeCurrent());
    }
    // After a cancel, StopCharging has already cleared these fields and a newer loop may be using
    // them, so they are left alone.
    if (!token.IsCancellationRequested()) {
        _isCharging = false;
        _nextChargeTime.reset();
    }
}
