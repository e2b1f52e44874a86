/*
 * Enters the order cell, merge item cell and character components in the engine's component
 * registry, keying each by its own TYPE_NAME so key and class stay together.
 */
#include "board/OrderComponentTypes.h"

#include <string>

#include "board/OrderCellObject.h"
#include "board/OrderMergeItemCell.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "meta/CharacterObject.h"

void OrderComponentTypes::Register() {
    eng::RegisterComponentType<OrderCellObject>(OrderCellObject::TYPE_NAME);
    eng::RegisterComponentType<OrderMergeItemCell>(OrderMergeItemCell::TYPE_NAME);
    eng::RegisterComponentType<CharacterObject>(CharacterObject::TYPE_NAME);
}
