#include "board/orders/OrderManager.h"

#include <algorithm>
#include <string>

#include "board/input/ItemController.h"
#include "board/model/Item.h"
#include "board/model/ItemManager.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderComponentTypes.h"
#include "board/orders/OrderStrip.h"
#include "board/orders/OrderWaveDatabase.h"
#include "board/scene/BoardServices.h"
#include "board/views/ItemObject.h"
#include "data/GameActionType.h"
#include "data/LoadTable.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/async/WhenAll.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Camera.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/TimeUtilities.h"

OrderManager::~OrderManager() = default;

bool OrderManager::Initialize() {
    if (!ContentManager::Initialize()) return false;
    OrderComponentTypes::Register();
    _orderPrefs = Prefs::Get<OrderPrefs>();
    _orderWaveDB = LoadTable<OrderWaveDatabase>(OrderWaveDatabase::RESOURCE_PATH);
    if (!_orderWaveDB) eng::Log::Error("[OrderManager] The order wave table is missing");
    if (_orderWaveDB && _orderPrefs) _currentWave = _orderWaveDB->GetWaveData(_orderPrefs->CurrentWave());
    BoardServices::isOrderExist = [](int group, int value) {
        OrderManager* orders = Main::Order();
        return orders && orders->IsExist(group, value);
    };
    BoardServices::isCompleteOrderExist = [](int group, int value) {
        OrderManager* orders = Main::Order();
        return orders && orders->IsCompleteOrderExist(group, value);
    };
    return true;
}

void OrderManager::Clear() {
    _orders.clear();
    _completingCount = 0;
    ++_clearCount;
}

eng::GameObject* OrderManager::CardParent() {
    if (_strip)
        if (eng::GameObject* root = _strip->CardRoot()) return root;
    if (eng::GameObject* parent = _cardParent.Get()) return parent;
    eng::GameObject* created = eng::GameObject::Create("Orders");
    _cardParent = created;
    return created;
}

void OrderManager::LoadOrders() {
    if (!_orderPrefs) return;
    // A second build without a Clear: the open orders come back from the record, not twice.
    for (const auto& order : _orders)
        order->ReleaseObject();
    _orders.clear();
    const auto saved = _orderPrefs->Orders();
    if (!saved.empty()) {
        const size_t n = std::min<size_t>(saved.size(), INIT_ORDER_COUNT);
        _orderPrefs->RemoveAllOrders();
        for (size_t i = 0; i < n; ++i) {
            Order::Create(saved[i]);
            _orderPrefs->SetCreateOrderTime(saved[i]->property ? saved[i]->property->orderNum : 0);
        }
        eng::Log::InfoF("[OrderManager] LoadOrders. Loaded: {}/{}", n, saved.size());
        // Fewer restored orders than places (a completion cut short): the wave's next rows fill the rest.
        CreateNewOrders();
        return;
    }
    CheckNextWave();
    CreateNewOrders();
}

void OrderManager::CheckNextWave() {
    if (!_currentWave || !_orderPrefs || !_orders.empty()) return;
    const int wave = _orderPrefs->CurrentWave();
    const int idx = _orderPrefs->CurrentOrderIdx();
    const bool has = _currentWave->HasProp(idx);
    if (wave != 1 && has) return;
    if (!has) {
        _orderPrefs->SetCurrentWave(wave + 1);
        _orderPrefs->SetCurrentOrderIdx(0);
        _currentWave = _orderWaveDB ? _orderWaveDB->GetWaveData(wave + 1) : nullptr;
        GameEvents::OnNewWaveStart.Raise();
    } else if (idx != 0) {
        return;
    }
    if (!_currentWave) return;
    SendWaveStart();
    _orderPrefs->SetLastWaveStartTime(eng::UtcClock::NowTicks());
}

void OrderManager::SendWaveStart() {
    EventManager* events = Main::Event();
    if (!events || !_currentWave) return;
    const int64_t last = _orderPrefs->LastWaveStartTime();
    const double minutes =
        last == 0 ? 0.0
                  : double(eng::UtcClock::NowTicks() - last) / double(60 * eng::UtcClock::TICKS_PER_SECOND);
    sdk::Properties properties = sdk::NoProperties();
    properties["wave_id"] = _orderPrefs->CurrentWave();
    properties["total_orders"] = _currentWave->OrderCount();
    properties["time_since_prev_wave_min"] = minutes;
    events->SendEvent("te_wave_start", properties);
}

void OrderManager::CreateNewOrders() {
    if (!_currentWave || !_orderPrefs) return;
    const int free = INIT_ORDER_COUNT - int(_orders.size());
    if (free <= 0) return;
    int created = 0;
    while (created < free) {
        std::shared_ptr<OrderProperty> prop;
        if (!_currentWave->TryGetOrderProp(_orderPrefs->CurrentOrderIdx(), prop)) {
            eng::Log::InfoF("[OrderManager] Current wave exhausted. Created {} orders.", created);
            return;
        }
        Order::Create(prop);
        _orderPrefs->SetCreateOrderTime(prop->orderNum);
        GameEvents::OnNewOrderAppear.Raise();
        _orderPrefs->SetCurrentOrderIdx(_orderPrefs->CurrentOrderIdx() + 1);
        ++created;
    }
}

void OrderManager::Add(const std::shared_ptr<Order>& order) {
    if (!order || std::ranges::find(_orders, order) != _orders.end()) return;
    eng::Log::InfoF("[OrderManager] Add Order. Current Count: {} -> {}", _orders.size(), _orders.size() + 1);
    _orders.push_back(order);
    if (_orderPrefs) _orderPrefs->AddOrder(order->Data());
    order->GenerateObject();
    if (_strip && order->Object()) _strip->InsertOrder(*order);
}

bool OrderManager::CompleteOrder(const std::shared_ptr<Order>& order) {
    if (!order || std::ranges::find(_orders, order) == _orders.end()) {
        eng::Log::Warning("[OrderManager] CompleteOrder: the order is not open");
        return false;
    }
    if (!order->CanComplete()) {
        eng::Log::WarningF("[OrderManager] CompleteOrder: the items of order {}_{} are not on the board",
                           order->Prop().wave, order->Prop().orderNum);
        return false;
    }
    SendOrderComplete(*order);

    // One step, so that no save can hold the order without its items or the items without the rewards.
    OrderCellObject* card = order->Object();
    if (card) card->UnregisterEvents();
    const std::vector<std::shared_ptr<Item>> items = order->MatchItems();
    std::vector<eng::WeakRef<ItemObject>> views;
    for (const auto& item : items) {
        ItemObject* view = item->GetItemObject();
        // A second finger may be dragging it: the drag ends without a drop, or the item would land again.
        if (ItemController* controller = view ? view->Controller() : nullptr) controller->CancelDrag();
        if (view && BoardServices::CurrentObject() == view) BoardServices::ResetCurrentItem();
        views.emplace_back(view);
    }
    _orders.erase(std::ranges::find(_orders, order));
    if (_orderPrefs) _orderPrefs->RemoveOrder(order->Data());
    if (ItemManager* manager = Main::Item())
        for (const auto& item : items)
            manager->Remove(item, false);
    GameEvents::OnItemSelect.Raise(nullptr);
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>())
        log->Action(GameActionType::ORDER_COMPLETE, "", 1);
    std::vector<RewardItem> granted = order->OnComplete();
    if (card) card->HideCompleteButton();

    if (_completingCount == 0) SetScroll(false);
    ++_completingCount;
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::OrderComplete, 1);
    Haptic::Weak();
    Main::StartRoutine(CompleteFlowAsync(order, std::move(views), std::move(granted)));
    return true;
}

eng::Task<> OrderManager::CompleteFlowAsync(std::shared_ptr<Order> order,
                                            std::vector<eng::WeakRef<ItemObject>> views,
                                            std::vector<RewardItem> granted) {
    const int clearCount = _clearCount;
    eng::WeakRef<OrderCellObject> card(order->Object());
    if (OrderCellObject* c = card.Get()) {
        co_await c->CompleteWithItems(std::move(views));
    } else {
        for (auto& view : views)
            if (ItemObject* v = view.Get())
                if (ObjectManager* objects = Main::Object()) objects->Destroy(v);
    }
    if (clearCount != _clearCount) {
        order->ReleaseObject();
        co_return;
    }
    eng::Vec2 start{0, 0};
    if (OrderCellObject* c = card.Get())
        if (ScreenManager* screen = Main::Screen())
            if (eng::Camera* camera = screen->Camera()) {
                const eng::Vec3 p = camera->WorldToScreenPoint(c->GetTransform().Position());
                start = {p.x, p.y};
            }
    for (const RewardItem& reward : granted)
        if (BoardServices::collect) BoardServices::collect(reward, start);
    if (_strip && card.Get()) co_await _strip->RemoveOrder(*order);
    order->ReleaseObject();
    // The scene was left meanwhile: the next board build restores and fills the orders.
    if (clearCount != _clearCount) co_return;
    if (_completingCount > 0) --_completingCount;
    if (_completingCount == 0) SetScroll(true);
    CheckNextWave();
    CreateNewOrders();
}

void OrderManager::SetScroll(bool enabled) {
    if (_strip) _strip->SetScrollEnabled(enabled);
}

void OrderManager::SendOrderComplete(const Order& order) {
    EventManager* events = Main::Event();
    if (!events || !_orderPrefs) return;
    const OrderProperty& prop = order.Prop();
    const int done = _orderPrefs->CurrentOrderIdx() - int(_orders.size());
    const int total = _currentWave ? _currentWave->OrderCount() : 0;
    sdk::Properties properties = sdk::NoProperties();
    properties["wave_id"] = prop.wave;
    properties["order_index"] = prop.orderNum;
    properties["required_items"] = GetOrderMergeItems(prop.mergeItems);
    properties["reward_items"] = GetRewardItems(order);
    properties["order_exposure_time_sec"] = _orderPrefs->GetOrderExposureTime(prop.orderNum);
    properties["completion_order_in_wave"] = done;
    // The order being handed in is no longer waiting.
    properties["orders_remaining_in_wave"] = std::max(0, total - done - 1);
    properties["wave_progress_ratio"] = total > 0 ? float(done) / float(total) : 0.0f;
    events->SendEvent("te_order_complete", properties);
}

bool OrderManager::IsExist(int group, int value) const {
    return std::ranges::any_of(_orders, [&](const auto& o) { return o->IsExist(group, value); });
}

bool OrderManager::IsCompleteOrderExist(int group, int value) const {
    return std::ranges::any_of(_orders,
                               [&](const auto& o) { return o->IsExist(group, value) && o->CanComplete(); });
}

void OrderManager::LoadWave(int waveIndex) {
    eng::Log::InfoF("[OrderManager] LoadWave. Target Wave: {}", waveIndex);
    RemoveAllOrders();
    if (!_orderPrefs) return;
    _orderPrefs->SetCurrentWave(waveIndex);
    _orderPrefs->SetCurrentOrderIdx(0);
    _currentWave = _orderWaveDB ? _orderWaveDB->GetWaveData(waveIndex) : nullptr;
    if (_currentWave)
        CreateNewOrders();
    else
        eng::Log::ErrorF("[OrderManager] Wave {} not found in database!", waveIndex);
}

void OrderManager::RemoveAllOrders() {
    if (_orders.empty()) return;
    for (const auto& order : _orders)
        order->ReleaseObject();
    _orders.clear();
    if (_orderPrefs) _orderPrefs->RemoveAllOrders();
}

eng::Json OrderManager::GetOrderMergeItems(const std::vector<MergeItemProperty>& mergeItems) const {
    sdk::Properties list = sdk::Properties::array();
    LocalizationManager* locale = Main::Locale();
    for (const MergeItemProperty& item : mergeItems) {
        sdk::Properties entry = sdk::NoProperties();
        entry["item_type"] = Enums::ToString(item.Type);
        entry["item_group_value"] = locale ? locale->GetItemNameKr(item.Group, item.Value) : std::string();
        list.push_back(entry);
    }
    return list;
}

eng::Json OrderManager::GetRewardItems(const Order& order) const {
    EventManager* events = Main::Event();
    if (!events) return sdk::Properties::array();
    std::vector<RewardItem> all = order.Prop().rewardItems;
    all.insert(all.end(), order.Prop().extraRewardItems.begin(), order.Prop().extraRewardItems.end());
    return events->GetRewardsArray(all);
}
