#include "board/orders/OrderComponentTypes.h"

#include <string>

#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderMergeItemCell.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "meta/CharacterObject.h"

void OrderComponentTypes::Register() {
    eng::RegisterComponentType<OrderCellObject>(OrderCellObject::TYPE_NAME);
    eng::RegisterComponentType<OrderMergeItemCell>(OrderMergeItemCell::TYPE_NAME);
    eng::RegisterComponentType<CharacterObject>(CharacterObject::TYPE_NAME);
}
