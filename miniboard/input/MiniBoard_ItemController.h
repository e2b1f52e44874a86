#pragma once
/// The component on an event item view that answers the touch input: press feedback, the drag, the drop
/// (snap into an empty cell, merge with an equal item, push the occupant aside, or back), the rare bonus
/// after a merge, and the double click that pays out a consumable or hands an item in.
#include <memory>

#include "data/ItemData.h"
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

class MiniBoard_Board;
class MiniBoard_Cell;
class MiniBoard_InputController;
class MiniBoard_Item;
class MiniBoard_ItemNormal;
class MiniBoard_ItemObject;
class UI_MiniBoard_Board;

/// The drop is started and not awaited; while it runs the dropped item and the item it lands on are frozen
/// (no press reaches them), and each await checks that the controller and the items still live. A dragged
/// item belongs to no cell until its drop puts it on one.
class MiniBoard_ItemController : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "MiniBoard_ItemController";
    static constexpr float DRAG_SNAP_DURATION = 0.2f;
    static constexpr float MERGE_MOVE_DURATION = 0.1f;
    static constexpr float MERGE_SCALE_DURATION = 0.3f;
    static constexpr float PRESS_SCALE_DURATION = 0.1f;
    static constexpr float PRESS_SCALE_MULTIPLIER = 1.1f;
    static constexpr int TOAST_ORDER = 10;

    // Bonus drops after a merge into an event item of level 2 to 7.
    static constexpr int BONUS_MIN_VALUE = 2;
    static constexpr int BONUS_MAX_VALUE = 7;
    static constexpr float BONUS_CHANCE = 0.01f;

    /// The item's input switch; off while a drop that involves the item runs.
    bool ActiveInput = false;

    MiniBoard_ItemObject* ItemObject() const;
    MiniBoard_Item* Item() const { return _item.lock().get(); }
    /// The view is alive.
    bool IsActive() const;
    bool IsSelected() const { return _isSelected; }
    bool IsDragging() const { return _isDragging; }
    /// The selection moved to another item.
    void ClearSelected() { _isSelected = false; }

    /// The item is on the board (or in the air of its own drag): an item handed in or paid out cannot be
    /// dragged.
    virtual bool CanDrag() const;
    /// Binds the controller to its view (every time the view shows an item): item, board, open popup.
    virtual void Set(MiniBoard_ItemObject* view);
    virtual void OnClick();
    virtual void OnClickEnd();
    virtual void BeginDrag();
    virtual void DragMove(eng::Vec3 world);
    virtual void EndDrag();
    virtual eng::Task<> PlaceItemAsync();
    virtual eng::Task<> HandleCellInteractionAsync(MiniBoard_Cell* target);
    virtual eng::Task<> SnapToCellAsync(MiniBoard_Cell* cell);
    virtual eng::Task<> PerformMergeAsync(std::shared_ptr<MiniBoard_Item> target);
    virtual eng::Task<bool> TryPushItemAsync(std::shared_ptr<MiniBoard_Item> occupant);
    /// Both items may merge (not at the top of their group, no last-value icon) and are equal.
    virtual bool CanMerge(const MiniBoard_Item* a, const MiniBoard_Item* b) const;
    /// The item's view back to its pool and the item off the board.
    virtual void DestroyItemWithEffect(MiniBoard_Item* item);
    virtual void SetPressState(bool pressing);
    /// The double click: a consumable pays out; an event item is offered to the current mission.
    virtual void CollectItem();

    /// Tweens a view's local position to its cell's centre in 0.2 s, then the ItemMove sound.
    eng::Task<> AnimateSnapAsync(MiniBoard_ItemObject* view);
    void KillPressTween();
    /// The item is the current mission's item (same group and value); false for consumables.
    bool CanCollectMission() const;

    /// After a merge into an event item of level 2 to 7: a consumable with chance 0.01, else a copy of the
    /// merged item with chance 0.01, spawned next to it.
    void BonusItem(MiniBoard_ItemNormal* merged);
    /// The consumable roll; true when it was taken (also on a full board).
    bool ConsumeItem(MiniBoard_ItemNormal* merged);
    void BonusDoubleItem(MiniBoard_ItemNormal* merged);
    /// New item data of the table row (group, value): its type, state Normal; null without a row.
    static std::shared_ptr<ItemData> GetItemData(int group, int value);

protected:
    bool WantsUpdate() const override { return false; }
    void OnDisable() override;

private:
    MiniBoard_InputController* GetInputController() const;
    MiniBoard_Cell* OriginalCell() const { return _originalCell.lock().get(); }
    /// Where an item goes back to: its start cell, or the free cell nearest to it when another item has
    /// taken it meanwhile.
    MiniBoard_Cell* HomeCell() const;
    /// Spawns the data next to the merged item with its flight from the merged item's view.
    void SpawnBonus(MiniBoard_ItemNormal* merged, std::shared_ptr<ItemData> data);
    /// Freezes or thaws an item for the length of a drop.
    static void SetFrozen(MiniBoard_Item* item, bool frozen);
    eng::Task<> DropAsync();

    eng::WeakRef<MiniBoard_ItemObject> _view;
    bool _isSelected = false;
    bool _isDragging = false;
    std::weak_ptr<MiniBoard_Item> _item;
    std::weak_ptr<MiniBoard_Board> _board;
    std::weak_ptr<MiniBoard_Cell> _originalCell;
    eng::WeakRef<UI_MiniBoard_Board> _uiBoard;
    eng::TweenHandle _pressTween;
};
