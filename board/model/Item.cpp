/*
 * Implements what the item kinds share: construction, placement on a cell, level changes, bubbles
 * and leaving the board. Construct registers the item with the item manager, links it to its cell
 * and finds its table row. Level changes go through SaveCell, so that the cell saves and announces
 * them. The ItemData is shared with the board record, so a change shows there at once, while
 * saving it is a separate step.
 */
#include "board/model/Item.h"

#include "board/model/BoardTable.h"
#include "board/model/Cell.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemNormal.h"
#include "board/scene/BoardServices.h"
#include "board/scene/GameState.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "board/views/ParticleEffects.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"

Item::~Item() {
    // An item can be destroyed without OnRemoved, so the subscription keyed by this address is
    // dropped here too.
    BoardSceneState::OnGameTutorial.Remove(this);
}

void Item::Construct(Cell* cell, std::shared_ptr<ItemData> data) {
    // shared_from_this needs an owning shared_ptr, so this work runs from Create and not in the
    // constructor.
    if (ItemManager* items = Main::Item()) items->Add(shared_from_this());
    std::weak_ptr<Item> weak = weak_from_this();
    BoardSceneState::OnGameTutorial.Remove(this);
    // The handler holds the item weakly; a strong pointer would keep it alive for as long as it is
    // subscribed.
    BoardSceneState::OnGameTutorial.Add(this, [weak] {
        if (auto item = weak.lock()) item->ResetSkipCondition();
    });
    SetCell(cell);
    _board = cell ? cell->GetBoard() : nullptr;
    _data = std::move(data);
    _prop = _data ? BoardTable::Row(_data->group, _data->value) : nullptr;
    // Has to follow _data, because SetBubble writes into it. The call is virtual, so the override
    // of a magic tool runs here as well.
    SetBubble(_data ? _data->bubbleData : nullptr);
}

int Item::X() const {
    return _cell ? _cell->X() : 0;
}
int Item::Y() const {
    return _cell ? _cell->Y() : 0;
}
IntPair Item::Index() const {
    return _cell ? _cell->Index() : IntPair{};
}

bool Item::IsHighest() const {
    const ItemDataSO* items = BoardTable::Items();
    return items && items->IsHighestProperty(Group(), Value());
}

void Item::SetCell(Cell* cell) {
    _cell = cell;
    ItemObject* view = GetItemObject();
    if (cell) {
        // Only the new cell is told. The previous cell is not emptied here, so code that moves an
        // item must do that itself.
        cell->AssignItem(shared_from_this());
        SetObject();
    } else if (view) {
        view->GetTransform().SetParent(nullptr, true);
    }
}

bool Item::CanMerge() const {
    return !IsHighest() && !IsBubble();
}

bool Item::CanSelect() const {
    return _skipCondition || BoardSceneState::Get() == GameState::Playing;
}

bool Item::CanDrag() const {
    if (!CanSelect() || !_data || _data->state != ItemState::Normal || IsBubble()) return false;
    // An item whose view is the current ReturnObject cannot be dragged. The null test keeps an
    // item without a view from matching an unset ReturnObject.
    ItemObject* view = GetItemObject();
    return !(view && view == BoardServices::ReturnObject());
}

bool Item::IsBubble() const {
    // Bubble data alone is not enough: a finish time of 0 means that the item is not in a bubble.
    return _data && _data->bubbleData && _data->bubbleData->BubbleFinishTime != 0;
}

void Item::OnMerged() {
    if (!StandsOnCell()) return;
    if (const BoardItemProperty* next = _data ? BoardTable::Row(_data->group, _data->value + 1) : nullptr) {
        // Value and row change together and before SaveCell, which saves the data and sets the
        // view again. Value 3 becomes 4 only if the table has a row for 4; without one the level
        // stays, but the neighbours below still unbox.
        _data->value += 1;
        _prop = next;
        SaveCell(true);
        ParticleEffects::Spawn("MergeEffect", ViewPosition());
    }
    UnlockCellItems();
}

void Item::OnDowngrade() {
    const BoardItemProperty* previous = _data ? BoardTable::Row(_data->group, _data->value - 1) : nullptr;
    if (!previous) return;
    _data->value -= 1;
    _prop = previous;
    SaveCell(true);
}

void Item::OnRemoved() {
    // Keeps the item alive to the end of the method, as emptying the cell may release another
    // owner.
    std::shared_ptr<Item> self = shared_from_this();
    // The cell may hold another item by now (the player moved on during an animation); only an entry that is
    // still this item's is emptied.
    if (_cell) {
        const bool holdsThis = _cell->GetItem().get() == this;
        // After RemoveItemTemporary the cell is empty in memory while its record still has this
        // data. Without this case the removed item would stay in the saved board.
        const bool recordHoldsThis = !_cell->GetItem() && _cell->Data() && _cell->Data()->itemData == _data;
        if (holdsThis || recordHoldsThis) _cell->SetItem(nullptr);
    }
    BoardSceneState::OnGameTutorial.Remove(this);
    OnItemRemoved.Raise();
}

void Item::SetBubble(std::shared_ptr<BubbleData> data) {
    if (_data) _data->bubbleData = data;
    if (ItemManager* items = Main::Item()) {
        if (data)
            items->RegisterBubble(shared_from_this());
        else
            items->UnregisterBubble(this);
    }
    MarkBoardChanged();
}

void Item::UnlockCellItems() {
    if (!_cell) return;
    for (Cell* neighbour : _cell->NearByCells())
        if (auto* normal = dynamic_cast<ItemNormal*>(neighbour->GetItem().get())) normal->UnBox();
}

bool Item::StandsOnCell() const {
    return _cell && _cell->GetItem().get() == this;
}

void Item::SaveCell(bool registers) {
    if (!StandsOnCell()) return;
    _cell->SetItem(shared_from_this(), registers);
}

eng::Vec3 Item::ViewPosition() const {
    ItemObject* view = GetItemObject();
    return view ? view->GetTransform().Position() : eng::Vec3{};
}

void Item::MarkBoardChanged() {
    if (BoardPrefs* prefs = Prefs::Get<BoardPrefs>()) prefs->OnChanged();
}
