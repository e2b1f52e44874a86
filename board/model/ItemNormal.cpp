/*
 * Moves an item's saved state forward and shows it. A merge arrives through OnMerged, where
 * UnFrozen first calls UnlockCellItems and then thaws the item itself. The record changes before
 * the view refreshes and the cell is saved.
 */
#include "board/model/ItemNormal.h"

#include "board/views/ItemNormalObject.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"

ItemNormalObject* ItemNormal::Object() const {
    return dynamic_cast<ItemNormalObject*>(GetItemObject());
}

bool ItemNormal::CanMerge() const {
    return Item::CanMerge() && !IsBox() && !IsBubble();
}

void ItemNormal::OnMerged() {
    Item::OnMerged();
    UnFrozen();
}

void ItemNormal::SetBubble(std::shared_ptr<BubbleData> data) {
    Item::SetBubble(std::move(data));
    if (ItemNormalObject* view = Object()) view->UpdateObject();
}

void ItemNormal::GenerateObject() {
    ObjectManager* objects = Main::Object();
    SetItemObject(objects ? objects->Instantiate<ItemNormalObject>() : nullptr);
    SetObject();
}

void ItemNormal::SetObject() {
    if (ItemNormalObject* view = Object()) view->Set(this);
}

void ItemNormal::UnFrozen() {
    // Comes before the frozen check, so a merge onto an item that is already Normal still reaches
    // its neighbours.
    UnlockCellItems();
    if (!IsFrozen()) return;
    Haptic::Weak();
    _data->state = ItemState::Normal;
    if (ItemNormalObject* view = Object()) view->UpdateObject();
    SaveCell();
}

void ItemNormal::UnBox() {
    // Makes repeated calls harmless: a Frozen or Normal item gets no second sound, state change or
    // save.
    if (!IsBox()) return;
    _data->state = ItemState::Frozen;
    Haptic::Weak();
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Unbox, 1);
    if (ItemNormalObject* view = Object()) view->UpdateObject();
    SaveCell();
}
