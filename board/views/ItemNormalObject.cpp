/*
 * Keeps the look of a normal item in step with its model by switching child objects and tinting
 * the sprite. Set puts the view straight into the item's state without effects, while UpdateObject
 * follows later changes and plays smoke when a box opens. Both go through UpdateFreezeItem for the
 * tint and the web.
 */
#include "board/views/ItemNormalObject.h"

#include <fmt/format.h>

#include "board/model/ItemNormal.h"
#include "board/views/ParticleEffects.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/utilities/Extensions.h"

bool ItemNormalObject::Initialize() {
    if (!TypedItemObject::Initialize()) return false;
    _web = Extensions::FindChild(GetGameObject(), "Web");
    _box = Extensions::FindChild(GetGameObject(), "Box");
    _bubble = Extensions::FindChild(GetGameObject(), "Bubble");
    return true;
}

void ItemNormalObject::Set(ItemNormal* item) {
    TypedItemObject::Set(item);
    if (!item) return;
    ShowCommon(fmt::format("ItemNormal[{0}, {1}]", item->X(), item->Y()), "Lv.{0}",
               item->Prop() ? item->Prop()->resource : std::string());
    UpdateFreezeItem();
    const bool boxed = item->IsBox();
    if (_itemSprite) _itemSprite->GetGameObject()->SetActive(!boxed);
    SetActive(_box, boxed);
    SetActive(_bubble, item->IsBubble());
}

void ItemNormalObject::UpdateObject() {
    ItemNormal* item = GetItem();
    if (!item) return;
    // The box object's own active flag tells what was shown last, so the smoke comes once: the
    // next call finds the box inactive and skips this block.
    if (!item->IsBox() && _box && _box->ActiveSelf()) {
        if (_itemSprite) _itemSprite->GetGameObject()->SetActive(true);
        ParticleEffects::Spawn("SmokeExplosionWhite", GetTransform().Position());
        _box->SetActive(false);
    }
    SetActive(_bubble, item->IsBubble());
    UpdateFreezeItem();
}

void ItemNormalObject::UpdateFreezeItem() {
    ItemNormal* item = GetItem();
    const bool frozen = item && item->IsFrozen();
    SetSpriteColor(frozen ? eng::Color{GREY.r, GREY.g, GREY.b, FROZEN_ALPHA} : eng::Color{1, 1, 1, 1});
    SetActive(_web, frozen);
}
