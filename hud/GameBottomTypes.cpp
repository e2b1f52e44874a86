/*
 * Ties the component classes of the bottom bar to their names in the engine's component registry,
 * so that loading a prefab can turn a stored class name into the matching C++ type. Register is
 * the single entry point and this code holds no state of its own. It belongs before the loading of
 * prefabs that use these classes, since a name can be looked up only once it is registered.
 */
#include "hud/GameBottomTypes.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "hud/UI_ChargeButtons.h"
#include "hud/UI_CollectButtons.h"
#include "hud/UI_GameBottom.h"
#include "hud/UI_GameBottom_Buttons.h"
#include "hud/UI_SellButtons.h"
#include "hud/UI_UnfreezeButton.h"
#include "hud/UI_UnlockBubbleButtons.h"
#include "hud/UI_UnlockOriginButtons.h"

// The list is kept by hand: a new button class needs its own line here. Taking the name from the
// class's TYPE_NAME keeps both in one place.
void GameBottomTypes::Register() {
    eng::RegisterComponentType<UI_GameBottom>(UI_GameBottom::TYPE_NAME);
    eng::RegisterComponentType<UI_GameBottom_Buttons>(UI_GameBottom_Buttons::TYPE_NAME);
    eng::RegisterComponentType<UI_InventoryButton>(UI_InventoryButton::TYPE_NAME);
    eng::RegisterComponentType<UI_ChargeButton_Dia>(UI_ChargeButton_Dia::TYPE_NAME);
    eng::RegisterComponentType<UI_ChargeButton_Ad>(UI_ChargeButton_Ad::TYPE_NAME);
    eng::RegisterComponentType<UI_UnlockOriginButton>(UI_UnlockOriginButton::TYPE_NAME);
    eng::RegisterComponentType<UI_UnlockOriginButton_Dia>(UI_UnlockOriginButton_Dia::TYPE_NAME);
    eng::RegisterComponentType<UI_UnlockOriginButton_Ad>(UI_UnlockOriginButton_Ad::TYPE_NAME);
    eng::RegisterComponentType<UI_UnlockBubble_Dia>(UI_UnlockBubble_Dia::TYPE_NAME);
    eng::RegisterComponentType<UI_UnlockBubble_Ad>(UI_UnlockBubble_Ad::TYPE_NAME);
    eng::RegisterComponentType<UI_UnfreezeButton>(UI_UnfreezeButton::TYPE_NAME);
    eng::RegisterComponentType<UI_RemoveBubbleButton>(UI_RemoveBubbleButton::TYPE_NAME);
    eng::RegisterComponentType<UI_SellButton>(UI_SellButton::TYPE_NAME);
    eng::RegisterComponentType<UI_ReturnButton>(UI_ReturnButton::TYPE_NAME);
    eng::RegisterComponentType<UI_GetConsumableButton>(UI_GetConsumableButton::TYPE_NAME);
    eng::RegisterComponentType<UI_GetCustomerQuestButton>(UI_GetCustomerQuestButton::TYPE_NAME);
}
