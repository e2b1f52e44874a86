/*
 * Implements what the board's items share, and how the normal and consumable kinds make and bind
 * their views. An item refers weakly to its cell and view, while the cell holds the item strongly.
 * GenerateObject fetches a pooled view and SetObject binds it; SetCell repeats the binding on
 * every placement. Merging and removal go through the cell's SetItem, so the saved record follows.
 */
#include "miniboard/model/MiniBoard_Item.h"

#include "board/model/BoardTable.h"
#include "board/views/ParticleEffects.h"
#include "engine/core/GameObject.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Cell.h"
#include "miniboard/model/MiniBoard_ItemConsume.h"
#include "miniboard/model/MiniBoard_ItemNormal.h"
#include "miniboard/views/MiniBoard_CellObject.h"
#include "miniboard/views/MiniBoard_ItemConsumeObject.h"
#include "miniboard/views/MiniBoard_ItemNormalObject.h"

namespace {

/// A pooled view of the asset, bound to nothing yet.
template <class TView> TView* MakeView(const char* asset) {
    ObjectManager* objects = Main::Object();
    return objects ? objects->Instantiate<TView>(asset) : nullptr;
}

} // namespace

MiniBoard_Item::MiniBoard_Item(std::shared_ptr<ItemData> data)
    : _data(std::move(data)), _prop(BoardTable::Row(Group(), Value())) {}

std::weak_ptr<MiniBoard_Board> MiniBoard_Item::BoardOf(MiniBoard_Cell* cell) {
    MiniBoard_Board* board = cell ? cell->Board() : nullptr;
    return board ? board->weak_from_this() : std::weak_ptr<MiniBoard_Board>();
}

MiniBoard_ItemObject* MiniBoard_Item::ItemObject() const {
    return _view.Get();
}

void MiniBoard_Item::SetItemObject(MiniBoard_ItemObject* view) {
    _view = view;
}

void MiniBoard_Item::SetCell(MiniBoard_Cell* cell) {
    // A null cell only cuts the item's own link; the former cell goes on holding the item until it
    // is emptied itself.
    _cell = cell ? cell->weak_from_this() : std::weak_ptr<MiniBoard_Cell>();
    if (!cell) return;
    // The item must already be owned by a shared pointer here, or shared_from_this throws.
    cell->AssignItem(shared_from_this());
    if (MiniBoard_ItemObject* view = ItemObject()) {
        if (MiniBoard_CellObject* cellView = cell->Object())
            view->GetTransform().SetParent(&cellView->GetTransform(), true);
        SetObject();
    }
}

bool MiniBoard_Item::IsOnBoard() const {
    MiniBoard_Cell* cell = Cell();
    // Both directions must agree: an item in the air may still know its cell, but the cell no
    // longer holds it.
    return cell && cell->Item().get() == this;
}

bool MiniBoard_Item::CanMerge() const {
    const ItemDataSO* table = BoardTable::Items();
    // Without a table the level check is skipped, and an item without a view is not held back by
    // the icon.
    if (table && table->IsHighestProperty(Group(), Value())) return false;
    MiniBoard_ItemObject* view = ItemObject();
    return !(view && view->IsLastValueIconActive());
}

void MiniBoard_Item::OnMerged() {
    // The next row is looked up before anything changes, so an item at value 3 with no row for 4
    // stays as it is.
    const BoardItemProperty* next = BoardTable::Row(Group(), Value() + 1);
    if (!next || !_data) return;
    _data->value += 1;
    _prop = next;
    // Value and row are updated first, because SetItem saves the data, registers the new value and
    // rebinds the view from them.
    if (MiniBoard_Cell* cell = Cell()) cell->SetItem(shared_from_this());
    ParticleEffects::Spawn("MergeEffect", ViewPosition());
}

void MiniBoard_Item::OnRemoved() {
    // The check keeps an item that has left its cell from wiping another item that has since taken
    // the place. The cell may hold the last strong reference, so nothing may touch the item after
    // this call.
    if (MiniBoard_Cell* cell = Cell(); cell && cell->Item().get() == this) cell->SetItem(nullptr);
}

eng::Vec3 MiniBoard_Item::ViewPosition() const {
    MiniBoard_ItemObject* view = ItemObject();
    return view ? view->GetTransform().Position() : eng::Vec3{};
}

MiniBoard_ItemNormalObject* MiniBoard_ItemNormal::Object() const {
    // The cast is unchecked: SetItemObject must be given a view of this item's own kind.
    return static_cast<MiniBoard_ItemNormalObject*>(ItemObject());
}

void MiniBoard_ItemNormal::GenerateObject() {
    _view = MakeView<MiniBoard_ItemNormalObject>(VIEW_ASSET);
    SetObject();
}

void MiniBoard_ItemNormal::SetObject() {
    if (MiniBoard_ItemNormalObject* view = Object()) view->Set(this);
}

MiniBoard_ItemConsumeObject* MiniBoard_ItemConsume::Object() const {
    return static_cast<MiniBoard_ItemConsumeObject*>(ItemObject());
}

void MiniBoard_ItemConsume::GenerateObject() {
    _view = MakeView<MiniBoard_ItemConsumeObject>(VIEW_ASSET);
    // Harmless when no view could be made, since SetObject then does nothing.
    SetObject();
}

void MiniBoard_ItemConsume::SetObject() {
    if (MiniBoard_ItemConsumeObject* view = Object()) view->Set(this);
}
