#pragma once
/// What the order manager asks of the order strip on the board-scene screen: where the cards live, how they
/// come in and go out, and its scrolling.
#include "engine/async/Task.h"

namespace eng {
class GameObject;
}
class Order;

/// The board-scene screen registers its strip with OrderManager::SetOrderStrip and unregisters it before it
/// goes away.
class OrderStrip {
public:
    virtual ~OrderStrip() = default;
    /// The object the cards are made under.
    virtual eng::GameObject* CardRoot() = 0;
    /// Places a new card and brings it in.
    virtual void InsertOrder(Order& order) = 0;
    /// Takes the card out (its animation) and lays out the rest again.
    virtual eng::Task<> RemoveOrder(Order& order) = 0;
    virtual void SetScrollEnabled(bool enabled) = 0;
};
