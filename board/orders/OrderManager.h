#pragma once
/// Runs the order waves and the open orders of the board: at most three open at a time, handed in for
/// rewards, the next wave starting when a wave is done.
#include <memory>
#include <vector>

#include "board/orders/Order.h"
#include "board/orders/OrderWave.h"
#include "data/MergeItemProperty.h"
#include "engine/async/Task.h"
#include "engine/base/Json.h"
#include "engine/core/Object.h"
#include "frame/managers/ContentManager.h"

namespace eng {
class GameObject;
}
class Item;
class ItemObject;
class OrderPrefs;
class OrderStrip;
class OrderWaveDatabase;

/// Main thread only. Handing an order in takes its items off the board, removes it and grants its rewards
/// in one step; the flights and the card's exit follow, and then the free place is filled.
class OrderManager : public ContentManager {
public:
    static constexpr int INIT_ORDER_COUNT = 3;

    OrderManager() = default;
    ~OrderManager() override;

    /// First call only: takes the order record and the wave table, finds the current wave, answers the
    /// board's order questions and registers the card components.
    bool Initialize() override;
    /// Forgets the open orders (their cards are left alone) and the running completions.
    void Clear() override;

    const std::vector<std::shared_ptr<Order>>& Orders() const { return _orders; }
    const OrderWave* CurrentWave() const { return _currentWave.get(); }
    int CompletingCount() const { return _completingCount; }

    /// At a board build: the saved orders come back (at most three, as saved) and any free place is filled;
    /// without saved orders the wave is checked and filled.
    void LoadOrders();
    /// Moves on to the next wave once the current one has handed out every row and no order is open; the very
    /// first start of wave 1 is reported too.
    void CheckNextWave();
    /// Fills the free places from the current wave's next rows.
    void CreateNewOrders();
    /// Lists, saves and shows an order (Order::Create calls it); an order already listed is ignored.
    void Add(const std::shared_ptr<Order>& order);
    /// Hands the order in when it is open and its items are on the board; false otherwise, with nothing
    /// changed. The animations run on afterwards.
    bool CompleteOrder(const std::shared_ptr<Order>& order);
    bool IsExist(int group, int value) const;
    bool IsCompleteOrderExist(int group, int value) const;
    /// Developer jump: drops the open orders and opens the first ones of that wave.
    void LoadWave(int waveIndex);
    /// Drops every open order with its card; with none open the saved orders stay.
    void RemoveAllOrders();

    /// The board-scene screen's order strip, or null (then the cards sit under CardParent without a layout).
    void SetOrderStrip(OrderStrip* strip) { _strip = strip; }
    OrderStrip* Strip() const { return _strip; }
    /// Where cards are made when there is no strip: set by the board scene; otherwise a plain object
    /// "Orders" made in the scene on first use.
    void SetCardParent(eng::GameObject* parent) { _cardParent = parent; }
    eng::GameObject* CardParent();

private:
    void SendWaveStart();
    void SendOrderComplete(const Order& order);
    /// The analytics lists of an order's requirements and of its rewards.
    eng::Json GetOrderMergeItems(const std::vector<MergeItemProperty>& mergeItems) const;
    eng::Json GetRewardItems(const Order& order) const;
    eng::Task<> CompleteFlowAsync(std::shared_ptr<Order> order, std::vector<eng::WeakRef<ItemObject>> views,
                                  std::vector<RewardItem> granted);
    void SetScroll(bool enabled);

    std::vector<std::shared_ptr<Order>> _orders;
    OrderPrefs* _orderPrefs = nullptr;
    std::shared_ptr<OrderWaveDatabase> _orderWaveDB;
    std::shared_ptr<OrderWave> _currentWave;
    int _completingCount = 0;
    /// Counts the Clear calls, so that a completion running across a scene change stops there.
    int _clearCount = 0;
    OrderStrip* _strip = nullptr;
    eng::WeakRef<eng::GameObject> _cardParent;
};
