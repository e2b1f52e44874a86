#pragma once
/// One grid position of the event board: at most one item, its view and its place in the board view.
#include <memory>

#include "data/CellData.h"
#include "data/ItemData.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "frame/types/IntPair.h"

class MiniBoard_Board;
class MiniBoard_CellObject;
class MiniBoard_Item;

/// Owned by its board; SetItem is the saved way to change what the cell holds.
class MiniBoard_Cell : public std::enable_shared_from_this<MiniBoard_Cell> {
public:
    /// Takes the saved item of the cell when there is one (without a view; nothing is saved).
    MiniBoard_Cell(MiniBoard_Board* board, IntPair index, const std::shared_ptr<CellData>& saved);

    MiniBoard_Board* Board() const { return _board; }
    IntPair Index() const { return _index; }
    int X() const { return _index.x; }
    int Y() const { return _index.y; }
    /// Centre of the cell in the board view's frame.
    eng::Vec2 Position() const { return _position; }
    MiniBoard_CellObject* Object() const;
    const std::shared_ptr<MiniBoard_Item>& Item() const { return _item; }
    bool IsEmpty() const { return !_item; }
    /// The cell's item has a live view and that view is the touch input's selection.
    bool IsSelected() const;

    /// The model of the data's kind on this cell: Consumable and MiniBoard items; none for any other kind.
    /// The cell holds the result (none included); no view is made and nothing is saved.
    std::shared_ptr<MiniBoard_Item> GenerateItem(std::shared_ptr<ItemData> data);
    /// Places the item (none empties the cell): the item's view moves into this cell, the item is registered
    /// in the collection counters, and the cell is saved.
    void SetItem(std::shared_ptr<MiniBoard_Item> item);
    /// Holds the item in memory only (the item models place themselves).
    void AssignItem(std::shared_ptr<MiniBoard_Item> item) { _item = std::move(item); }
    /// Empties the cell in memory only (an item in the air).
    void RemoveItemTemporary() { _item.reset(); }
    /// Centre from the board view's geometry; unchanged without a view.
    void CalculatePosition();
    /// A pooled cell view of the event type's look, then the item's view.
    void GenerateObject();
    /// The item's view and the cell view back to their pools.
    void ReleaseObject();

private:
    MiniBoard_Board* _board;
    IntPair _index;
    eng::Vec2 _position{};
    eng::WeakRef<MiniBoard_CellObject> _object;
    std::shared_ptr<MiniBoard_Item> _item;
};
