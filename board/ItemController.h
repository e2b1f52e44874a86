#pragma once
/// The component on an item view that turns the player's presses and drags into actions on its item. This
/// base holds what the item views and the item manager use; the select, drag, drop and merge behaviour
/// builds on it.
#include "engine/core/Component.h"

class ItemObject;

class ItemController : public eng::Component {
public:
    ItemObject* View() const { return _view; }
    /// Binds the controller to its view (every time the view is set).
    virtual void Set(ItemObject* view) { _view = view; }
    /// Takes no more input, hides the view and removes the item with its view.
    virtual void Destroy();
    bool IsInputEnabled() const { return _inputEnabled; }

protected:
    bool WantsUpdate() const override { return false; }
    bool _inputEnabled = true;

private:
    ItemObject* _view = nullptr;
};

/// Controller of consumables (collect on a second tap).
class ItemConsumeController : public ItemController {};
/// Controller of customer-quest items (hand in on a second tap).
class ItemCustomerQuestController : public ItemController {};
/// Controller of magic tools (use on a dropped target).
class ItemMagicToolController : public ItemController {};
/// Controller of generators and chests (spawn on tap and hold).
class ItemOriginController : public ItemController {};
