#pragma once
/// One open customer order: its saved form, its card, the board items that would hand it in and its rewards.
#include <memory>
#include <vector>

#include "data/OrderData.h"
#include "engine/core/Object.h"
#include "frame/types/RewardItem.h"

class Item;
class OrderCellObject;

/// Made by Create, which registers the order with the order manager (listed, saved, card built).
class Order : public std::enable_shared_from_this<Order> {
public:
    static std::shared_ptr<Order> Create(std::shared_ptr<OrderProperty> prop);
    /// A saved order keeps its own copy of its row.
    static std::shared_ptr<Order> Create(std::shared_ptr<OrderData> data);

    OrderCellObject* Object() const;
    const std::shared_ptr<OrderData>& Data() const { return _data; }
    const OrderProperty& Prop() const { return *_data->property; }

    /// For each requirement in order, a board item that can be dragged and hands it in, or null. Every
    /// requirement gets an item of its own (two requirements of 5_3 need two 5_3 items), taken in the item
    /// manager's order.
    std::vector<std::shared_ptr<Item>> MatchItems() const;
    /// Every requirement has an item of its own on the board; true for an order without requirements.
    bool CanComplete() const;
    /// Some requirement is (group, value); a requirement with group or value 0 never matches.
    bool IsExist(int group, int value) const;
    /// Takes a card from the pools under the order manager's card parent and fills it.
    void GenerateObject();
    /// Returns the card to its pool.
    void ReleaseObject();
    /// Grants the basic and then the extra rewards once; returns those the ledger granted, for the flight.
    std::vector<RewardItem> OnComplete();
    bool IsRewarded() const { return _isRewarded; }

private:
    explicit Order(std::shared_ptr<OrderData> data);
    static std::shared_ptr<Order> Register(std::shared_ptr<Order> order);

    eng::WeakRef<OrderCellObject> _object;
    std::shared_ptr<OrderData> _data;
    bool _isRewarded = false;
};
