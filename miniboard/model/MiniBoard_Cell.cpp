/*
 * Keeps one grid position's item, saved record and views in step. GenerateItem changes memory
 * only, while SetItem also tells the item its new cell, which assigns the item back here, and then
 * writes the record. Views are made after the centre is computed and are given back only while
 * they are still bound to this cell or its item.
 */
#include "miniboard/model/MiniBoard_Cell.h"

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "miniboard/input/MiniBoard_InputController.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_ItemConsume.h"
#include "miniboard/model/MiniBoard_ItemNormal.h"
#include "miniboard/views/MiniBoard_BoardObject.h"
#include "miniboard/views/MiniBoard_CellObject.h"
#include "miniboard/views/MiniBoard_ItemObject.h"

MiniBoard_Cell::MiniBoard_Cell(MiniBoard_Board* board, IntPair index, const std::shared_ptr<CellData>& saved)
    : _board(board), _index(index) {
    // Goes through GenerateItem and not SetItem, so loading a board neither writes the record
    // again nor registers the item.
    if (saved && saved->HasItem()) GenerateItem(saved->itemData);
}

MiniBoard_CellObject* MiniBoard_Cell::Object() const {
    return _object.Get();
}

bool MiniBoard_Cell::IsSelected() const {
    MiniBoard_ItemObject* view = _item ? _item->ItemObject() : nullptr;
    // The view is tested first; otherwise an empty cell would count as selected whenever nothing
    // is selected, null being equal to null.
    return view && view == MiniBoard_InputController::CurrentObject();
}

std::shared_ptr<MiniBoard_Item> MiniBoard_Cell::GenerateItem(std::shared_ptr<ItemData> data) {
    std::shared_ptr<MiniBoard_Item> item;
    if (data) {
        switch (data->type) {
        case ItemType::Consumable:
            item = MiniBoard_Item::Create<MiniBoard_ItemConsume>(this, data);
            break;
        case ItemType::MiniBoard:
            item = MiniBoard_Item::Create<MiniBoard_ItemNormal>(this, data);
            break;
        default:
            break;
        }
    }
    // Assigned in every case, so null data or another kind also clears an item the cell held
    // before.
    _item = item;
    return item;
}

void MiniBoard_Cell::SetItem(std::shared_ptr<MiniBoard_Item> item) {
    // The cell an item came from is not touched here; whoever moves an item has to empty that one.
    _item = item;
    if (item) {
        item->SetCell(this);
        if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>())
            log->RegisterItem(item->Group(), item->Value());
    }
    // Written last, from what the cell now holds; an empty cell is saved as null data.
    if (MiniBoardEventPrefs* prefs = Prefs::Get<MiniBoardEventPrefs>())
        prefs->SetCell(_board->Type, X(), Y(), _item ? _item->Data() : std::shared_ptr<ItemData>());
}

void MiniBoard_Cell::CalculatePosition() {
    const MiniBoard_BoardObject* view = _board ? _board->Object() : nullptr;
    if (!view) return;
    const eng::Vec3 start = view->StartLocalPosition();
    const eng::Vec2 size = view->GetCellSize();
    // The half step moves from the cell's corner to its centre: with a start x of -350 and a width
    // of 100, column 2 lies at -350 + 2.5 * 100 = -100.
    _position = {start.x + (float(X()) + 0.5f) * size.x, start.y + (float(Y()) + 0.5f) * size.y};
}

void MiniBoard_Cell::GenerateObject() {
    // Comes before the view is bound, so that the view finds the centre ready.
    CalculatePosition();
    ObjectManager* objects = Main::Object();
    const std::string asset = MiniBoard_CellObject::ASSET_PREFIX + Enums::ToString(_board->Type);
    MiniBoard_CellObject* view = objects ? objects->Instantiate<MiniBoard_CellObject>(asset) : nullptr;
    _object = view;
    if (view) view->Set(this);
    if (_item) _item->GenerateObject();
}

void MiniBoard_Cell::ReleaseObject() {
    ObjectManager* objects = Main::Object();
    if (!objects) return;
    // A view that its pool has taken back (and maybe handed to another cell) is no longer ours to release.
    if (_item)
        if (MiniBoard_ItemObject* view = _item->ItemObject(); view && view->Item() == _item.get()) {
            // The item lets go of the view before the pool gets it, so it cannot reach a view that
            // is later reused.
            _item->SetItemObject(nullptr);
            objects->Destroy(view);
        }
    // The reference is dropped below even when the view now serves another cell.
    if (MiniBoard_CellObject* view = _object.Get(); view && view->Cell() == this) objects->Destroy(view);
    _object.Reset();
}
