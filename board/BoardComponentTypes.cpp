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

namespace {

template <class T> void Add(std::string_view name) {
    eng::ComponentRegistry::Register(
        std::string(name), [](eng::GameObject& go, const eng::Json& props, eng::PrefabContext& ctx) {
            eng::PropertyReader r(props, ctx);
            return static_cast<eng::Component*>(go.AddComponent<T>());
        });
}

} // namespace

void BoardComponentTypes::Register() {
    Add<BoardObject>("BoardObject");
    Add<CellObject>("CellObject");
    Add<ItemNormalObject>("ItemNormalObject");
    Add<ItemConsumeObject>("ItemConsumeObject");
    Add<ItemCustomerQuestObject>("ItemCustomerQuestObject");
    Add<ItemMagicToolObject>("ItemMagicToolObject");
    Add<ItemOriginObject>("ItemOriginObject");
    Add<ParticleEffects>("ParticleEffects");
}
