#pragma once
/// The save record of the customer orders: the orders on display, the current wave and the next order's
/// index, when the wave started and when each order was first shown.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/OrderData.h"
#include "data/Prefs/PrefData.h"
#include "engine/serial/NrbfClass.h"

/// Times are plain UTC ticks (100 ns since 0001-01-01).
class OrderPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "OrderPrefs";

    OrderPrefs();

    const std::vector<std::shared_ptr<OrderData>>& Orders() const { return _savedOrders; }
    /// Stores the list; marks the record dirty.
    void SetOrders(std::vector<std::shared_ptr<OrderData>> orders);
    int32_t CurrentWave() const { return _currentWave; }
    /// A different value is stored and marks the record dirty.
    void SetCurrentWave(int32_t wave);
    int32_t CurrentOrderIdx() const { return _currentOrderIdx; }
    void SetCurrentOrderIdx(int32_t index);
    /// UTC ticks; 0 when no wave has started. Older saves held the time with its kind in the top two bits:
    /// those bits are dropped on reading (a plain tick count never reaches them).
    int64_t LastWaveStartTime() const { return _lastWaveStartTime & TICKS_MASK; }
    static constexpr int64_t TICKS_MASK = (int64_t(1) << 62) - 1;
    /// Stores the ticks and marks the record dirty, also when unchanged.
    void SetLastWaveStartTime(int64_t ticks);

    /// Appends; marks the record dirty.
    void AddOrder(std::shared_ptr<OrderData> data);
    /// Removes that object; marks the record dirty only when it was in the list.
    void RemoveOrder(const std::shared_ptr<OrderData>& data);
    /// Empties the list and the create times; marks the record dirty.
    void RemoveAllOrders();
    /// Empties the create times; marks the record dirty.
    void ResetOrderTime();
    /// Keeps the first time of an order number; else stores now and marks the record dirty.
    void SetCreateOrderTime(int orderNum);
    /// Seconds from the order number's create time to now; 0 when it has none.
    double GetOrderExposureTime(int orderNum) const;

    /// No orders, wave 1, index 0; the create times and the wave start stay as they are.
    void Clear() override;

    static const eng::NrbfClass<OrderPrefs>& NrbfDescribe();

protected:
    /// Entries a file left null are dropped, so every stored entry is an object.
    void OnDeserialized() override;

private:
    std::vector<std::shared_ptr<OrderData>> _savedOrders;
    int32_t _currentWave = 1;
    int32_t _currentOrderIdx = 0;
    int64_t _lastWaveStartTime = 0;
    std::map<int32_t, int64_t> _orderCreateTime;
};
