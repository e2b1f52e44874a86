/*
 * Implements one board square: it builds the item model that fits the saved data, writes changes
 * to the board prefs and answers questions about its state. Item and cell point at each other, and
 * creating an item already places it here through Item::SetCell and AssignItem. Models come first
 * and views second, since GenerateObject builds the views for whatever model is there. SetItem and
 * UnlockCell both end with a save and OnSetItem.
 */
#include "board/model/Cell.h"

#include "board/model/Board.h"
#include "board/model/Item.h"
#include "board/model/ItemConsume.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/model/ItemMagicTool.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/scene/BoardServices.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"

// The board must exist, as its CellSize is read here. With a CellSize of 1 by 1, index (2, 5) lies
// at (-1, 1).
Cell::Cell(Board* board, IntPair index, std::shared_ptr<CellData> data)
    : _board(board), _index(index), _position{float(index.x) * board->CellSize.x - 3,
                                              float(index.y) * board->CellSize.y - 4},
      _cellData(std::move(data)) {
    // A locked cell gets no item model even when its record holds one; UnlockCell builds it later
    // from the same itemData.
    if (_cellData && _cellData->HasItem() && !IsLocked()) GenerateItem(_cellData->itemData);
    if (BoardPrefs* prefs = Prefs::Get<BoardPrefs>()) prefs->SetCell(X(), Y(), _cellData);
}

void Cell::GenerateObject() {
    ObjectManager* objects = Main::Object();
    _object = objects ? objects->Instantiate<CellObject>() : nullptr;
    if (_object) _object->Set(this);
    if (_item) _item->GenerateObject();
}

std::shared_ptr<Item> Cell::GenerateItem(std::shared_ptr<ItemData> itemData) {
    std::shared_ptr<Item> item;
    if (itemData) {
        switch (itemData->type) {
        case ItemType::Origin:
            item = Item::Create<ItemOrigin>(this, itemData);
            break;
        case ItemType::A:
        case ItemType::B:
        case ItemType::C:
            item = Item::Create<ItemNormal>(this, itemData);
            break;
        case ItemType::MagicTool:
            item = Item::Create<ItemMagicTool>(this, itemData);
            break;
        case ItemType::Consumable:
            item = Item::Create<ItemConsume>(this, itemData);
            break;
        case ItemType::CustomerQuest:
            item = Item::Create<ItemCustomerQuest>(this, itemData);
            break;
        default:
            break;
        }
    }
    // Create has already assigned the item; this line counts for null data or a kind without a
    // model, where it empties the cell.
    _item = item;
    return item;
}

void Cell::SetItem(std::shared_ptr<Item> item, bool registers) {
    _item = item;
    if (item) {
        // Links the item back before the save and the event. An item that is replaced keeps its
        // pointer to this cell, which is why Item::StandsOnCell asks the cell too.
        item->SetCell(this);
        if (ActionLogPrefs* log = registers ? Prefs::Get<ActionLogPrefs>() : nullptr)
            log->RegisterItem(item->Data() ? item->Group() : 0, item->Data() ? item->Value() : 0);
    }
    SaveItemData();
    GameEvents::OnSetItem.Raise();
}

void Cell::SaveItemData() {
    if (BoardPrefs* prefs = Prefs::Get<BoardPrefs>())
        prefs->SetCell(X(), Y(), _item ? _item->Data() : std::shared_ptr<ItemData>());
}

void Cell::UnlockCell() {
    if (!_object) return;
    BoardPrefs* prefs = Prefs::Get<BoardPrefs>();
    // Missing prefs count as a closed bottom row.
    if (Y() == BoardPrefs::LOCKED_ROW && (!prefs || !prefs->IsBottomRowUnlocked())) return;
    if (_cellData && _cellData->unlockData) _cellData->unlockData->Unlock();
    _object->UnlockCell();
    if (_cellData && _cellData->HasItem())
        if (std::shared_ptr<Item> item = GenerateItem(_cellData->itemData)) item->GenerateObject();
    SaveItemData();
    GameEvents::OnSetItem.Raise();
}

bool Cell::IsLocked() const {
    return _cellData && _cellData->unlockData && _cellData->unlockData->isLocked;
}

bool Cell::IsEmpty() const {
    return !_item && !IsLocked();
}

bool Cell::IsSelected() const {
    ItemObject* view = _item ? _item->GetItemObject() : nullptr;
    // Without the test on view, an item that has no view would match when no object is current.
    return view && view == BoardServices::CurrentObject();
}

bool Cell::IsOrderExist() const {
    return _item && _item->CanDrag() && BoardServices::IsOrderExist(_item->Group(), _item->Value());
}

bool Cell::IsCompletable() const {
    return _item && _item->CanDrag() && BoardServices::IsCompleteOrderExist(_item->Group(), _item->Value());
}

const std::vector<Cell*>& Cell::NearByCells() {
    // An empty list counts as not filled yet, so a cell that found no neighbours searches again on
    // each call.
    if (_nearbyCells.empty()) InitializeCells();
    return _nearbyCells;
}

void Cell::InitializeCells() {
    if (!_board) return;
    for (IntPair offset : {IntPair{0, 1}, IntPair{0, -1}, IntPair{-1, 0}, IntPair{1, 0}})
        if (Cell* cell = _board->At(X() + offset.x, Y() + offset.y)) _nearbyCells.push_back(cell);
}
