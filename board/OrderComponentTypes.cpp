#include "board/OrderComponentTypes.h"

#include <string>

#include "board/OrderCellObject.h"
#include "board/OrderMergeItemCell.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "meta/CharacterObject.h"

namespace {

template <class T> void Add(const char* name) {
    eng::ComponentRegistry::Register(std::string(name),
                                     [](eng::GameObject& go, const eng::Json&, eng::PrefabContext&) {
                                         return static_cast<eng::Component*>(go.AddComponent<T>());
                                     });
}

} // namespace

void OrderComponentTypes::Register() {
    Add<OrderCellObject>(OrderCellObject::TYPE_NAME);
    Add<OrderMergeItemCell>(OrderMergeItemCell::TYPE_NAME);
    Add<CharacterObject>(CharacterObject::TYPE_NAME);
}
