#pragma once
/// Base of every board item model: the rules for selecting, dragging and merging, what a merge does to the
/// item and its neighbours, and the bubble.
#include <memory>

#include "board/model/IItem.h"
#include "board/views/ItemObject.h"
#include "data/BoardItemProperty.h"
#include "data/ItemData.h"
#include "engine/base/Math.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "frame/types/IntPair.h"

class Board;
class Cell;

/// Items are made by Create (which runs the construction and registers them in the item manager) and shared
/// between their cell and the item manager; a view refers to its item weakly. The item's ItemData is the
/// board record's own object, never a copy.
class Item : public IItem, public std::enable_shared_from_this<Item> {
public:
    template <class T> static std::shared_ptr<T> Create(Cell* cell, std::shared_ptr<ItemData> data) {
        std::shared_ptr<T> item(new T());
        static_cast<Item*>(item.get())->Construct(cell, std::move(data));
        return item;
    }
    ~Item() override;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Board* GetBoard() const { return _board; }
    /// (0, 0): items sit at their cell's origin.
    eng::Vec2 Position() const { return {0, 0}; }
    ItemObject* GetItemObject() const override { return _itemObject.Get(); }
    void SetItemObject(ItemObject* view) { _itemObject = view; }
    /// When set, the only item this one may be merged with (the board tutorial's scripted merge).
    std::shared_ptr<Item> ForceTarget() const { return _forceTarget.lock(); }
    void SetForceTarget(const std::shared_ptr<Item>& target) { _forceTarget = target; }
    eng::Event<> OnItemRemoved;

    const std::shared_ptr<ItemData>& Data() const { return _data; }
    const BoardItemProperty* Prop() const { return _prop; }
    ItemType Type() const override { return _data ? _data->type : ItemType::A; }
    int Group() const { return _data ? _data->group : 0; }
    int Value() const { return _data ? _data->value : 0; }
    int X() const;
    int Y() const;
    IntPair Index() const;
    /// At least the highest value the item table holds for the group; false for an unknown group.
    bool IsHighest() const;

    Cell* GetCell() const override { return _cell; }
    /// With a cell: the cell holds this item, the view moves under the cell's view and is set again. With
    /// none: the view is detached.
    void SetCell(Cell* cell);

    bool CanMerge() const override;
    virtual bool CanSelect() const;
    bool CanDrag() const override;
    /// Moving onto its merge partner, or the partner of such a move: no order may take it meanwhile.
    bool IsMergeMoving() const { return _mergeMoving; }
    /// Its cell holds it (not dragged away, handed in or replaced).
    bool StandsOnCell() const;
    void SetMergeMoving(bool moving) { _mergeMoving = moving; }
    bool IsBubble() const override;
    void GenerateObject() override = 0;
    virtual void SetObject() = 0;
    /// The target of a merge: one level up when the table has it (saved), then the neighbours unbox.
    void OnMerged() override;
    /// One level down when the table has it (saved).
    virtual void OnDowngrade();
    /// Leaves the board: its cell is emptied and saved when it still holds this item.
    virtual void OnRemoved();
    /// Stores the bubble (null clears it), registers the item for the bubble check and marks the record.
    void SetBubble(std::shared_ptr<BubbleData> data) override;

    /// UnBox on every neighbouring normal item.
    void UnlockCellItems();
    void SetSkipCondition(bool skip) { _skipCondition = skip; }
    void ResetSkipCondition() { _skipCondition = false; }

protected:
    Item() = default;
    /// The construction: registers the item, subscribes to the tutorial start, takes cell, data and row,
    /// applies the bubble. Kinds extend it.
    virtual void Construct(Cell* cell, std::shared_ptr<ItemData> data);
    /// Saves this item's cell (Cell.SetItem with this item) while the item stands on it (an item dragged
    /// away, handed in or replaced keeps its old cell pointer and saves nothing); registers the item in the
    /// collection only when asked (its level changed).
    void SaveCell(bool registers = false);
    /// The view's world position, or the origin without a view.
    eng::Vec3 ViewPosition() const;
    /// Marks the board record changed (bubble and lock changes, which no cell save carries).
    static void MarkBoardChanged();

    Board* _board = nullptr;
    Cell* _cell = nullptr;
    std::shared_ptr<ItemData> _data;
    bool _mergeMoving = false;
    const BoardItemProperty* _prop = nullptr;
    bool _skipCondition = false;
    eng::WeakRef<ItemObject> _itemObject;
    std::weak_ptr<Item> _forceTarget;
};
