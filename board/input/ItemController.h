#pragma once
/// The component on an item view that turns the board input's press, drag and release into what happens to
/// the item: the press animation, the drag, and the drop into the inventory, onto a free cell, a merge, a
/// push or swap, or back where the drag began. The kinds of items with their own rules derive from it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/ItemData.h"
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/types/RewardItem.h"

class Board;
class Cell;
class GameScene;
class InputController;
class Item;
class ItemNormal;
class ItemObject;

/// The drop task is started and not awaited, so input goes on while an item snaps or merges; each await
/// checks that the controller still lives. A dragged item belongs to no cell until its drop puts it on one.
class ItemController : public eng::Component {
public:
    static constexpr float DRAG_SNAP_DURATION = 0.2f;
    static constexpr float MERGE_MOVE_DURATION = 0.1f;
    static constexpr float MERGE_SCALE_DURATION = 0.3f;
    static constexpr float PRESS_SCALE_DURATION = 0.1f;
    static constexpr float PRESS_SCALE_MULTIPLIER = 1.1f;
    /// Item view sorting orders: at rest, pressed, dragged or flying.
    static constexpr int REST_ORDER = 1;
    static constexpr int PRESS_ORDER = 3;
    static constexpr int DRAG_ORDER = 9;
    static constexpr float TOAST_HEIGHT = 0.5f;
    static constexpr int TOAST_ORDER = 10;

    /// Merges onto normal items from this many on guarantee a consumable.
    static constexpr int CONFIRMED_CONSUME_MERGES = 150;
    static constexpr int BONUS_MIN_LEVEL = 4;
    static constexpr int HIGH_BONUS_LEVEL = 6;
    static constexpr int BUBBLE_MINUTES = 1;
    static constexpr int EVENT_BONUS_MIN_LEVEL = 2;
    static constexpr int EVENT_BONUS_ROLL = 95;
    static constexpr int EVENT_BONUS_MAX = 10;
    /// The bubble introduction starts from this wave and order index of the order record.
    static constexpr int BUBBLE_INTRO_WAVE = 6;
    static constexpr int BUBBLE_INTRO_ORDER_INDEX = 9;

    /// The bottom bar's inventory button in screen pixels; unset or empty: no inventory drop.
    static inline std::function<std::optional<eng::Rect>()> inventoryRect;
    /// Flies a granted reward from a screen point to its HUD counter, then calls done; unset: logged, done
    /// runs at once.
    static inline std::function<void(const RewardItem& reward, eng::Vec2 screenStart,
                                     std::function<void()> done)>
        collectReward;

    bool ActiveInput = false;

    ItemObject* GetItemObject() const;
    ItemObject* View() const { return GetItemObject(); }
    /// The view's model, or null once it has gone.
    Item* GetItem() const;
    bool IsActive() const { return GetItemObject() != nullptr; }
    bool IsSelected() const { return _isSelected; }
    bool IsDragging() const { return _isDragging; }
    /// The selection moved to another item.
    void ClearSelected() { _isSelected = false; }
    bool IsInputEnabled() const { return ActiveInput; }

    virtual bool CanDrag() const;
    /// Binds the controller to its view (every time the view shows an item).
    virtual void Set(ItemObject* view);
    virtual void OnClick();
    /// Selection from code: as a press without the toast.
    virtual void OnSelect();
    virtual void OnClickEnd();
    virtual void BeginDrag();
    virtual void DragMove(eng::Vec3 worldPoint);
    virtual void EndDrag();
    /// Stops a drag without dropping: the item has left the board (an order took it).
    void CancelDrag();
    virtual eng::Task<> PlaceItemAsync();
    virtual eng::Task<> HandleCellInteractionAsync(Cell* targetCell);
    virtual eng::Task<> SnapToCellAsync(Cell* cell);
    virtual eng::Task<> PerformMergeAsync(std::shared_ptr<Item> existingItem);
    virtual eng::Task<bool> TryPushOrSwapItemAsync(Cell* targetCell, std::shared_ptr<Item> existingItem);
    virtual bool CanMerge(const Item* item1, const Item* item2, bool needAlert) const;
    /// Takes no more input from the item's controller, hides the view and removes the item with its view.
    virtual void DestroyItemWithEffect(Item* item);
    virtual void SetPressState(bool isPressing);
    /// Drops a booked collection (the kinds that collect on a second tap).
    virtual void ResetBooking() {}
    /// The press ends without its action: a drag goes back to its start cell, the press scale is undone.
    virtual void CancelPress();
    /// Whether a drop on an item that does not merge may push or swap it.
    virtual bool MayPushAside() const;
    /// Whether a refused merge at the drop tells the player why.
    virtual bool AlertOnDrop() const { return false; }

    void Destroy();
    static std::shared_ptr<ItemData> GetItemData(int group, int value);
    void ShowItemToast();
    bool TryDropToInventory(eng::Vec3 worldPoint);
    bool IsOverInventoryButton(eng::Vec3 worldPoint);
    eng::Task<> AnimateSnapAsync(ItemObject* target);
    /// Where an item that must go back to a cell goes: the cell when it is free, else the nearest free cell
    /// around it; null on a full board.
    static Cell* FreeCellNear(Cell* preferred);
    /// Puts an item that has no free cell left onto the storage stack and removes it from the board.
    void StoreItem(Item* item);
    Cell* OriginalCell() const { return _originalCell.lock().get(); }

    // Merge bonus drops, for merges onto normal items.
    /// Counts the merge and rolls the bonus of the merged item's new level.
    void BonusItem(ItemNormal* merged, eng::Vec3 mergePosition);
    /// The mini-board event's points, while an event runs.
    void BonusEventItem(ItemNormal* merged);
    /// The bubble introduction: true once its tutorial is done; before, from the wave it starts at, a bubble
    /// copy drops with the tutorial and the result is false.
    bool CanMakeBonus(ItemNormal* merged);
    /// The consumable every 150 merges, of the most frequent consumable group on the board.
    bool ConfirmedConsumeItem(ItemNormal* merged, eng::Vec3 mergePosition);
    void BonusMagicItemBubble(ItemNormal* merged);
    /// A copy of the merged item in a bubble; the cell used, or null on a full board.
    Cell* BonusBubbleItem(ItemNormal* merged);
    void BonusConsumeItem(ItemNormal* merged);
    void BonusDoubleItem(ItemNormal* merged);

protected:
    bool WantsUpdate() const override { return false; }
    /// The snap back to the start cell, or to the nearest free cell or the storage stack when another item
    /// took it meanwhile.
    eng::Task<> ReturnToStartAsync();
    /// The board scene's input controller, else the live one.
    InputController* GetInputController() const;
    /// The current scene when it is the board scene.
    static GameScene* GetScene();
    Board* GetBoard() const;
    static void Toast(const std::string& text, eng::Vec3 worldPos, int order = TOAST_ORDER);
    /// The General text of the key above the item.
    void ToastOverItem(const char* key);

    /// Bonus weights by kind: nothing, tool in a bubble, copy in a bubble, consumable, plain copy.
    std::array<float, 5> _lowLevelProbability{90, 2, 5, 3, 0};
    std::array<float, 5> _highLevelProbability{85, 4, 6, 3, 2};
    bool _isSelected = false;
    bool _isDragging = false;
    /// Where the press or drag began; the board owns its cells.
    std::weak_ptr<Cell> _originalCell;
    std::weak_ptr<Item> _item;

    /// Places a new item around the centre item's cell with its flight from start; null on a full board.
    Cell* SpawnBonus(Item* centre, std::shared_ptr<ItemData> data, eng::Vec3 start);

private:
    static std::shared_ptr<BubbleData> NewDiaBubble();

    eng::WeakRef<ItemObject> _view;
    std::optional<eng::Rect> _inventoryButtonRect;
};
