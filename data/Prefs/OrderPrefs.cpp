/*
 * Holds the displayed orders, the wave position and the times at which orders were first shown.
 * Setters store a value and call OnChanged, and several return early when nothing would change,
 * which avoids marking the record dirty. After a load, OnDeserialized filters the list before
 * other code reads it.
 */
#include "data/Prefs/OrderPrefs.h"

#include <algorithm>

#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/SaveDescriptors.h"
#include "engine/base/Clock.h"

OrderPrefs::OrderPrefs() : PrefData(KEY) {
    Clear();
}

void OrderPrefs::SetOrders(std::vector<std::shared_ptr<OrderData>> orders) {
    _savedOrders = std::move(orders);
    OnChanged();
}

void OrderPrefs::SetCurrentWave(int32_t wave) {
    if (wave == _currentWave) return;
    _currentWave = wave;
    OnChanged();
}

void OrderPrefs::SetCurrentOrderIdx(int32_t index) {
    if (index == _currentOrderIdx) return;
    _currentOrderIdx = index;
    OnChanged();
}

void OrderPrefs::SetLastWaveStartTime(int64_t ticks) {
    _lastWaveStartTime = ticks;
    OnChanged();
}

void OrderPrefs::AddOrder(std::shared_ptr<OrderData> data) {
    _savedOrders.push_back(std::move(data));
    OnChanged();
}

// Compares pointers, not contents, so a copy with equal data is not found. The create time of the
// order stays stored.
void OrderPrefs::RemoveOrder(const std::shared_ptr<OrderData>& data) {
    auto it = std::find(_savedOrders.begin(), _savedOrders.end(), data);
    if (it == _savedOrders.end()) return;
    _savedOrders.erase(it);
    OnChanged();
}

void OrderPrefs::RemoveAllOrders() {
    _savedOrders.clear();
    ResetOrderTime();
    OnChanged();
}

void OrderPrefs::ResetOrderTime() {
    _orderCreateTime.clear();
    OnChanged();
}

void OrderPrefs::SetCreateOrderTime(int orderNum) {
    // Keeping the first time lets an order that is shown again go on counting from its first
    // display, until the times are reset.
    if (_orderCreateTime.count(orderNum)) return;
    _orderCreateTime[orderNum] = eng::UtcClock::NowTicks();
    OnChanged();
}

double OrderPrefs::GetOrderExposureTime(int orderNum) const {
    auto it = _orderCreateTime.find(orderNum);
    if (it == _orderCreateTime.end()) return 0;
    // The division is done in double, so part seconds are kept: 25,000,000 ticks of 100 ns give
    // 2.5.
    return double(eng::UtcClock::NowTicks() - it->second) / double(eng::UtcClock::TICKS_PER_SECOND);
}

void OrderPrefs::Clear() {
    _savedOrders.clear();
    _currentWave = 1;
    _currentOrderIdx = 0;
}

void OrderPrefs::OnDeserialized() {
    PrefData::OnDeserialized();
    // Orders without a property are dropped along with null ones, so code reading the list after a
    // load can use order->property directly.
    std::erase_if(_savedOrders, [](const auto& order) { return !order || !order->property; });
}

const eng::NrbfClass<OrderPrefs>& OrderPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<OrderPrefs>(KEY, GAME_LIBRARY)
                              .Field("_savedOrders", &OrderPrefs::_savedOrders)
                              .Field("_currentWave", &OrderPrefs::_currentWave)
                              .Field("_currentOrderIdx", &OrderPrefs::_currentOrderIdx)
                              .Field("_lastWaveStartTime", &OrderPrefs::_lastWaveStartTime)
                              .Field("_orderCreateTime", &OrderPrefs::_orderCreateTime);
    return c;
}
