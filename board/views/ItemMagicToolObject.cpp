/*
 * Adds a bubble to the common item view, shown while the bound tool reports that it is one.
 */
#include "board/views/ItemMagicToolObject.h"

#include "board/model/ItemMagicTool.h"
#include "frame/utilities/Extensions.h"
#include <fmt/format.h>

bool ItemMagicToolObject::Initialize() {
    if (!TypedItemObject::Initialize()) return false;
    _bubble = Extensions::FindChild(GetGameObject(), "Bubble");
    return true;
}

void ItemMagicToolObject::Set(ItemMagicTool* item) {
    TypedItemObject::Set(item);
    if (!item) return;
    ShowCommon(fmt::format("ItemMagicTool[{0}, {1}]", item->X(), item->Y()), "Lv.{0}",
               item->Prop() ? item->Prop()->resource : std::string());
    UpdateObject();
}

// Reads the bubble state afresh, so it can be called again after that state changes; with no item
// the bubble is hidden.
void ItemMagicToolObject::UpdateObject() {
    ItemMagicTool* item = GetItem();
    SetActive(_bubble, item && item->IsBubble());
}
