#include "board/orders/Order.h"

#include <algorithm>

#include "board/model/Item.h"
#include "board/model/ItemManager.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "data/DataManager.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"

Order::Order(std::shared_ptr<OrderData> data) : _data(std::move(data)) {
    if (!_data) _data = std::make_shared<OrderData>();
    if (!_data->property) _data->property = std::make_shared<OrderProperty>();
}

OrderCellObject* Order::Object() const {
    return _object.Get();
}

std::shared_ptr<Order> Order::Create(std::shared_ptr<OrderProperty> prop) {
    auto data = std::make_shared<OrderData>();
    data->property = std::move(prop);
    return Register(std::shared_ptr<Order>(new Order(std::move(data))));
}

std::shared_ptr<Order> Order::Create(std::shared_ptr<OrderData> data) {
    return Register(std::shared_ptr<Order>(new Order(std::move(data))));
}

std::shared_ptr<Order> Order::Register(std::shared_ptr<Order> order) {
    if (OrderManager* orders = Main::Order()) orders->Add(order);
    return order;
}

std::vector<std::shared_ptr<Item>> Order::MatchItems() const {
    const auto& requirements = Prop().mergeItems;
    std::vector<std::shared_ptr<Item>> matched(requirements.size());
    ItemManager* items = Main::Item();
    if (!items) return matched;
    std::vector<const Item*> taken;
    for (size_t i = 0; i < requirements.size(); ++i) {
        const MergeItemProperty& need = requirements[i];
        if (need.Group == 0 || need.Value == 0) continue;
        for (const auto& item : items->Items()) {
            if (!item || item->Group() != need.Group || item->Value() != need.Value || !item->CanDrag() ||
                item->IsMergeMoving())
                continue;
            if (std::ranges::find(taken, item.get()) != taken.end()) continue;
            taken.push_back(item.get());
            matched[i] = item;
            break;
        }
    }
    return matched;
}

bool Order::CanComplete() const {
    const auto matched = MatchItems();
    return std::ranges::all_of(matched, [](const auto& item) { return item != nullptr; });
}

bool Order::IsExist(int group, int value) const {
    if (group == 0 || value == 0) return false;
    return std::ranges::any_of(
        Prop().mergeItems, [&](const MergeItemProperty& m) { return m.Group == group && m.Value == value; });
}

void Order::GenerateObject() {
    ObjectManager* objects = Main::Object();
    OrderManager* orders = Main::Order();
    if (!objects || !orders) return;
    OrderCellObject* card = objects->Instantiate<OrderCellObject>({}, orders->CardParent());
    _object = card;
    if (card) card->Set(this);
}

void Order::ReleaseObject() {
    OrderCellObject* card = _object.Get();
    _object = {};
    if (!card) return;
    if (ObjectManager* objects = Main::Object()) objects->Destroy(card);
}

std::vector<RewardItem> Order::OnComplete() {
    std::vector<RewardItem> granted;
    if (_isRewarded) return granted;
    _isRewarded = true;
    DataManager* data = Main::Data();
    if (!data) return granted;
    for (const auto* list : {&Prop().rewardItems, &Prop().extraRewardItems})
        for (const RewardItem& reward : *list)
            if (data->AddRewardItem(reward)) granted.push_back(reward);
    return granted;
}
