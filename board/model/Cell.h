#pragma once
/// One square of the merge board: its saved record, its item and its view.
#include <memory>
#include <vector>

#include "data/CellData.h"
#include "data/ItemData.h"
#include "engine/base/Math.h"
#include "frame/types/IntPair.h"

class Board;
class CellObject;
class Item;

/// The cell shares its CellData with the board record, so lock and item changes are the record's; SetItem is
/// the saved way to change what the cell holds.
class Cell : public std::enable_shared_from_this<Cell> {
public:
    Cell(Board* board, IntPair index, std::shared_ptr<CellData> data);

    Board* GetBoard() const { return _board; }
    IntPair Index() const { return _index; }
    int X() const { return _index.x; }
    int Y() const { return _index.y; }
    /// Position in the board view's space.
    eng::Vec2 Position() const { return _position; }
    CellObject* Object() const { return _object; }
    void SetObject(CellObject* object) { _object = object; }
    const std::shared_ptr<Item>& GetItem() const { return _item; }
    /// Sets the item in memory only (used by the item models when they place themselves).
    void AssignItem(std::shared_ptr<Item> item) { _item = std::move(item); }
    const std::shared_ptr<CellData>& Data() const { return _cellData; }

    /// The cell view, then the item's view when the cell holds an item.
    void GenerateObject();
    /// The item model of the data's kind on this cell (none for a kind without a model); no view, no save.
    std::shared_ptr<Item> GenerateItem(std::shared_ptr<ItemData> itemData);
    /// The saved change: places the item (null empties the cell), registers it in the collection, saves the
    /// cell and raises OnSetItem.
    /// registers: counts the item in the collection (a player's new item); a save of an item's own state
    /// passes false, so reloading or recharging a board counts nothing.
    void SetItem(std::shared_ptr<Item> item, bool registers = true);
    /// Empties the cell in memory only: no save, no event (a drag in progress).
    void RemoveItemTemporary() { _item.reset(); }
    /// Opens the cell and builds its saved item; nothing without a view or on the closed bottom row.
    void UnlockCell();

    bool IsLocked() const;
    /// Holds no item and is not locked.
    bool IsEmpty() const;
    bool IsSelected() const;
    bool IsOrderExist() const;
    bool IsCompletable() const;
    /// Up, down, left, right, leaving out positions off the grid; filled on first use.
    const std::vector<Cell*>& NearByCells();

private:
    void InitializeCells();
    void SaveItemData();

    Board* _board;
    IntPair _index;
    eng::Vec2 _position;
    CellObject* _object = nullptr;
    std::shared_ptr<Item> _item;
    std::shared_ptr<CellData> _cellData;
    std::vector<Cell*> _nearbyCells;
};
