/*
 * Binds the consumable through the base, then draws it, with an empty sprite name when Prop is
 * null.
 */
#include "board/views/ItemConsumeObject.h"

#include "board/model/ItemConsume.h"
#include <fmt/format.h>

void ItemConsumeObject::Set(ItemConsume* item) {
    TypedItemObject::Set(item);
    if (!item) return;
    ShowCommon(fmt::format("ItemConsume[{0}, {1}]", item->X(), item->Y()), "Lv.{0}",
               item->Prop() ? item->Prop()->resource : std::string());
}
