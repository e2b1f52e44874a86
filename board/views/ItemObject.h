#pragma once
/// Base of every board item view: the pooled object that shows an item, carries its controller and flies it
/// to an order when it is handed in.
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "frame/assets/Entity.h"

class IItem;
class ItemController;
class ItemMagicTool;

class ItemObject : public Entity {
public:
    virtual IItem* Model() const = 0;
    virtual ItemController* Controller() const = 0;
    virtual void Show(bool show) = 0;
    virtual void AddController() = 0;
    /// The highlight while a magic tool is dragged (null when the drag ends).
    virtual void OnMagicToolDrag(ItemMagicTool* tool) = 0;
    /// The hand-in flight to a world position; the view goes back to its pool at the end.
    virtual eng::Task<> SubmitItem(eng::Vec3 target) = 0;
    virtual void ShowMergeEffect(bool show) = 0;
    /// The view's sorting order.
    virtual void SetOrder(int order) = 0;
    int Order() const { return _order; }

protected:
    bool WantsUpdate() const override { return false; }
    int _order = 1;
};
