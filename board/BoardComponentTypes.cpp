/*
 * Ties the board's component classes to string names in the engine's component registry, so that a
 * component can be found by name. Register has to run before anything looks up one of these names.
 */
#include "board/BoardComponentTypes.h"

#include <string>
#include <string_view>

#include "board/BoardObject.h"
#include "board/CellObject.h"
#include "board/ItemConsumeObject.h"
#include "board/ItemCustomerQuestObject.h"
#include "board/ItemMagicToolObject.h"
#include "board/ItemNormalObject.h"
#include "board/ItemOriginObject.h"
#include "board/ParticleEffects.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"

void BoardComponentTypes::Register() {
    // The string is the lookup key and is independent of the C++ class name, so renaming a class
    // does not change it.
    eng::RegisterComponentType<BoardObject>("BoardObject");
    eng::RegisterComponentType<CellObject>("CellObject");
    eng::RegisterComponentType<ItemNormalObject>("ItemNormalObject");
    eng::RegisterComponentType<ItemConsumeObject>("ItemConsumeObject");
    eng::RegisterComponentType<ItemCustomerQuestObject>("ItemCustomerQuestObject");
    eng::RegisterComponentType<ItemMagicToolObject>("ItemMagicToolObject");
    eng::RegisterComponentType<ItemOriginObject>("ItemOriginObject");
    eng::RegisterComponentType<ParticleEffects>("ParticleEffects");
}
