/*
 * Shows the item storage record as a stack whose top entry is the one drawn and placed. Set binds
 * the record and the board and must run first, since a tap does nothing without them. From then on
 * each display change of the record redraws the cell through OnAddedItem, and OnButton takes an
 * entry off once the board has accepted it.
 */
#include "hud/UI_StorageCell.h"

#include <memory>
#include <string>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/BoardTable.h"
#include "board/model/Item.h"
#include "board/scene/BoardServices.h"
#include "data/BoardItemProperty.h"
#include "data/ItemData.h"
#include "data/ItemDataSO.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "frame/assets/GameResLoader.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

bool UI_StorageCell::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _icon = Extensions::FindChild<UI_Image>(GetGameObject(), "icon");
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Qty");
    SetEvent(this, &UI_StorageCell::OnButton);
    return true;
}

void UI_StorageCell::Set() {
    Initialize();
    // Set may run again, so the previous subscription is dropped before the record is fetched
    // anew.
    if (_prefs) _prefs->OnDisplayValueChanged.Remove(this, &UI_StorageCell::OnAddedItem);
    _prefs = Prefs::Get<ItemStoragePrefs>();
    BoardManager* boards = Main::Board();
    _board = boards ? boards->GetBoard() : nullptr;
    if (_prefs) _prefs->OnDisplayValueChanged.Add(this, &UI_StorageCell::OnAddedItem);
    OnAddedItem();
}

void UI_StorageCell::DropUnknownEntries() {
    const ItemDataSO* items = BoardTable::Items();
    // Without the item table no entry can be judged, so none is dropped.
    if (!_prefs || !items) return;
    while (!_prefs->IsEmpty()) {
        const IntPair top = _prefs->Peek();
        // Stops at the first known entry. With two unknown entries above a known one, two are
        // popped; an unknown one further down stays until it reaches the top.
        if (items->GetProperty(top.x, top.y)) return;
        eng::Log::ErrorF("[UI_StorageCell] The stored entry '{}' names no item: it is dropped",
                         _prefs->Entries().back());
        _prefs->Pop();
    }
}

void UI_StorageCell::OnAddedItem() {
    DropUnknownEntries();
    const bool empty = !_prefs || _prefs->Count() == 0;
    // The subscription is kept while the cell is hidden, which is how a new entry brings it back.
    GetGameObject()->SetActive(!empty);
    if (empty) return;
    const IntPair top = _prefs->Peek();
    if (_qtyText) _qtyText->SetText(std::to_string(_prefs->Count()));
    if (!_icon) return;
    // The running scale-in is stopped first, or it would go on changing the scale that is reset
    // here.
    _scaleTween.Kill(false);
    eng::Transform& t = _icon->GetTransform();
    t.SetLocalScale({0, 0, 0});
    _icon->SetSprite(GameResLoader::BoardItem(top.x, top.y));
    _scaleTween = eng::Tweens::Scale(t, 1.0f, ICON_SCALE_DURATION).SetEase(eng::Ease::OutQuad);
}

void UI_StorageCell::OnButton() {
    if (!_prefs || _prefs->Count() == 0 || !_board) return;
    DropUnknownEntries();
    std::shared_ptr<ItemData> data = _prefs->PeekItem();
    // Dropping entries may have emptied the stack, so the cell is redrawn and thereby hidden.
    if (!data) {
        OnAddedItem();
        return;
    }
    // The table decides the kind, as for any item made from a group and value.
    if (const ItemDataSO* items = BoardTable::Items())
        if (const BoardItemProperty* row = items->GetProperty(data->group, data->value))
            data->type = row->itemType;
    BoardServices::ForceResetBooking();
    std::shared_ptr<Item> item;
    Cell* cell = nullptr;
    // The entry is popped only after the spawn succeeded, so a failed one loses nothing.
    if (!_board->TrySpawnItem({SPAWN_X, SPAWN_Y}, data, item, cell)) return;
    _prefs->Pop();
    _scaleTween.Complete();
    _board->PlaySpawnAnimationAsync(item, cell, GetTransform().Position()).Forget("storage spawn");
    OnAddedItem();
}

// The pointers are only compared, so a stale _prefs is cleared without being used. IsInitialized
// is asked first to keep Get from running after the records are gone.
void UI_StorageCell::OnDestroy() {
    // The records may have gone first (the game shutting down): then there is nothing to leave.
    if (!Prefs::IsInitialized() || Prefs::Get<ItemStoragePrefs>() != _prefs) _prefs = nullptr;
    if (_prefs) _prefs->OnDisplayValueChanged.Remove(this, &UI_StorageCell::OnAddedItem);
    _prefs = nullptr;
    _scaleTween.Kill(false);
    UI_Button::OnDestroy();
}
