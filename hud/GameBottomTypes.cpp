#include "hud/GameBottomTypes.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "hud/UI_GameBottom.h"
#include "hud/UI_GameBottom_Buttons.h"
#include "hud/UI_ItemActionButtons.h"

namespace {

template <class T> void Add() {
    eng::ComponentRegistry::Register(std::string(T::TYPE_NAME),
                                     [](eng::GameObject& go, const eng::Json&, eng::PrefabContext&) {
                                         return static_cast<eng::Component*>(go.AddComponent<T>());
                                     });
}

} // namespace

void GameBottomTypes::Register() {
    Add<UI_GameBottom>();
    Add<UI_GameBottom_Buttons>();
    Add<UI_InventoryButton>();
    Add<UI_ChargeButton_Dia>();
    Add<UI_ChargeButton_Ad>();
    Add<UI_UnlockOriginButton>();
    Add<UI_UnlockOriginButton_Dia>();
    Add<UI_UnlockOriginButton_Ad>();
    Add<UI_UnlockBubble_Dia>();
    Add<UI_UnlockBubble_Ad>();
    Add<UI_UnfreezeButton>();
    Add<UI_RemoveBubbleButton>();
    Add<UI_SellButton>();
    Add<UI_ReturnButton>();
    Add<UI_GetConsumableButton>();
    Add<UI_GetCustomerQuestButton>();
}
