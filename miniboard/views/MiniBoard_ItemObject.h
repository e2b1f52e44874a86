#pragma once
/// Base of the event board's item views: the pooled object that shows an item, carries its controller, flies
/// in when spawned and flies into a mission cell when handed in.
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"
#include "frame/assets/Entity.h"

class MiniBoard_Item;
class MiniBoard_ItemController;

class MiniBoard_ItemObject : public Entity {
public:
    /// Render orders: at rest, pressed, dragged, merging or flying in.
    static constexpr int REST_ORDER = 1;
    static constexpr int PRESS_ORDER = 3;
    static constexpr int DRAG_ORDER = 9;
    /// The sorting layer the event board draws in, above the board popup's camera canvas.
    static constexpr const char* SORTING_LAYER = "MiniBoard";

    /// The item shown; null once it is gone.
    virtual MiniBoard_Item* Item() const = 0;
    virtual MiniBoard_ItemController* Controller() const = 0;
    /// Gets or adds the controller on this object and binds it to the view.
    virtual void AddController() = 0;
    virtual bool IsLastValueIconActive() const = 0;
    /// The hand-in flight to a world position; the view goes back to its pool at the end.
    virtual eng::Task<> SubmitItem(eng::Vec3 target) = 0;
    /// The render order; the sorting group gets order + 1.
    virtual void SetOrder(int order) = 0;
    int Order() const { return _order; }

    /// Keeps the running spawn flight, so that a press or a new placement can end it.
    void SetFlight(eng::SequenceHandle flight) { _flight = flight; }
    /// Ends a running spawn flight where it is; true when one was running.
    bool StopFlight();

protected:
    bool WantsUpdate() const override { return false; }

    int _order = REST_ORDER;
    eng::SequenceHandle _flight;
};
