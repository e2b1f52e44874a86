/*
 * Binds normal and consumable items to their views through the shared typed base, then names each
 * object by group and value; a null item leaves the earlier name in place.
 */
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "miniboard/views/MiniBoard_ItemConsumeObject.h"
#include "miniboard/views/MiniBoard_ItemNormalObject.h"

void MiniBoard_ItemNormalObject::Set(MiniBoard_ItemNormal* item) {
    MiniBoard_TypedItemObject::Set(item);
    if (item) GetGameObject()->SetName(fmt::format("MN_Normal[{0}, {1}]", item->Group(), item->Value()));
}

void MiniBoard_ItemConsumeObject::Set(MiniBoard_ItemConsume* item) {
    MiniBoard_TypedItemObject::Set(item);
    if (item) GetGameObject()->SetName(fmt::format("MN_Consume[{0}, {1}]", item->Group(), item->Value()));
}
