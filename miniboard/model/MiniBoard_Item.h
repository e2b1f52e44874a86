#pragma once
/// Base of the event board's items: the saved data it shares with the record, its table row, its cell and
/// view, and what merging and removal do to it.
#include <memory>

#include "data/BoardItemProperty.h"
#include "data/ItemData.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"

class MiniBoard_Board;
class MiniBoard_Cell;
class MiniBoard_ItemObject;

/// Made through Create (items are shared: the cell owns them, views and controllers hold them weakly). The
/// data is the very object stored in the saved cell, so changing it changes what is saved.
class MiniBoard_Item : public std::enable_shared_from_this<MiniBoard_Item> {
public:
    template <class T>
    static std::shared_ptr<T> Create(MiniBoard_Cell* cell, std::shared_ptr<ItemData> data) {
        auto item = std::shared_ptr<T>(new T(std::move(data)));
        item->SetCell(cell);
        item->_board = item->BoardOf(cell);
        return item;
    }
    virtual ~MiniBoard_Item() = default;
    MiniBoard_Item(const MiniBoard_Item&) = delete;
    MiniBoard_Item& operator=(const MiniBoard_Item&) = delete;

    /// The board of the cell the item was made in; null once that board is gone.
    MiniBoard_Board* Board() const { return _board.lock().get(); }
    MiniBoard_ItemObject* ItemObject() const;
    void SetItemObject(MiniBoard_ItemObject* view);
    MiniBoard_Cell* Cell() const { return _cell.lock().get(); }
    /// Stores the cell and, for a cell, becomes its item in memory; a live view moves under the cell's view
    /// and is set anew.
    void SetCell(MiniBoard_Cell* cell);
    /// Still the item of the cell it belongs to (false in the air, after removal or once handed in).
    bool IsOnBoard() const;

    const std::shared_ptr<ItemData>& Data() const { return _data; }
    const BoardItemProperty* Prop() const { return _prop; }
    int Group() const { return _data ? _data->group : 0; }
    int Value() const { return _data ? _data->value : 0; }

    /// False at the group's highest level in the item table or while the view shows the last-value icon.
    virtual bool CanMerge() const;
    /// A pooled view of the kind's asset, then SetObject.
    virtual void GenerateObject() = 0;
    /// Sets the live view anew for this item.
    virtual void SetObject() = 0;
    /// The item that stays in a merge: one level up when the table has the next level (saved, view
    /// refreshed, merge effect); nothing at the top of the table.
    virtual void OnMerged();
    /// Leaves the board: its cell is emptied and saved, but only while the cell still holds this item.
    virtual void OnRemoved();

protected:
    explicit MiniBoard_Item(std::shared_ptr<ItemData> data);
    /// The world position of the live view; the origin without one.
    eng::Vec3 ViewPosition() const;

    std::weak_ptr<MiniBoard_Board> _board;
    std::weak_ptr<MiniBoard_Cell> _cell;
    eng::WeakRef<MiniBoard_ItemObject> _view;
    std::shared_ptr<ItemData> _data;
    const BoardItemProperty* _prop = nullptr;

private:
    static std::weak_ptr<MiniBoard_Board> BoardOf(MiniBoard_Cell* cell);
};
