/*
 * Ties each concrete board view class to the string that stands for it in prefab data.
 */
#include "board/views/BoardComponentTypes.h"

#include <string>
#include <string_view>

#include "board/views/BoardObject.h"
#include "board/views/CellObject.h"
#include "board/views/ItemConsumeObject.h"
#include "board/views/ItemCustomerQuestObject.h"
#include "board/views/ItemMagicToolObject.h"
#include "board/views/ItemNormalObject.h"
#include "board/views/ItemOriginObject.h"
#include "board/views/ParticleEffects.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"

// The strings are lookup keys: renaming a class must leave its string alone unless the prefabs
// change with it. BaseItemObject has no entry because its pure virtual ViewedItem makes it
// abstract, so only the concrete item views can be created.
void BoardComponentTypes::Register() {
    eng::RegisterComponentType<BoardObject>("BoardObject");
    eng::RegisterComponentType<CellObject>("CellObject");
    eng::RegisterComponentType<ItemNormalObject>("ItemNormalObject");
    eng::RegisterComponentType<ItemConsumeObject>("ItemConsumeObject");
    eng::RegisterComponentType<ItemCustomerQuestObject>("ItemCustomerQuestObject");
    eng::RegisterComponentType<ItemMagicToolObject>("ItemMagicToolObject");
    eng::RegisterComponentType<ItemOriginObject>("ItemOriginObject");
    eng::RegisterComponentType<ParticleEffects>("ParticleEffects");
}
