#include "hud/HudComponentTypes.h"

#include <string>

#include "board/energy/EnergyCounter.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "hud/GameBottomTypes.h"
#include "hud/ItemDisplay.h"
#include "hud/UI_CurrencyInfo.h"
#include "hud/UI_EnergyInfo.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_LevelInfo.h"
#include "hud/UI_MiniBoardCell.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_OrderList_Orders.h"
#include "hud/UI_SceneButton.h"
#include "hud/UI_StorageCell.h"
#include "hud/UI_TopInfo.h"

namespace {

using eng::PropertyReader;

template <class T> void AddUi() {
    eng::RegisterComponentType<T>(T::TYPE_NAME);
}

} // namespace

void HudComponentTypes::Register() {
    AddUi<UI_GameScene>();
    AddUi<UI_TopInfo>();
    AddUi<UI_LevelInfo>();
    AddUi<UI_EnergyInfo>();
    AddUi<UI_GoldInfo>();
    AddUi<UI_DiaInfo>();
    AddUi<UI_OrderList>();
    AddUi<UI_StorageCell>();
    AddUi<UI_MiniBoardCell>();
    eng::RegisterComponentType<UI_SceneButton>(
        UI_SceneButton::TYPE_NAME,
        [](UI_SceneButton& b, PropertyReader& r) { r.Read("sceneName", b.sceneName); });
    eng::RegisterComponentType<UI_OrderList_Orders>(
        UI_OrderList_Orders::TYPE_NAME, [](UI_OrderList_Orders& g, PropertyReader& r) {
            r.Read("animationDuration", g.animationDuration);
            r.Read("useScaleAnimation", g.useScaleAnimation);
            r.Read("scaleAnimationTarget", g.scaleAnimationTarget);
            r.Read("scaleAnimationDuration", g.scaleAnimationDuration);
        });
    eng::RegisterComponentType<ItemDisplayUI>(ItemDisplayUI::TYPE_NAME);
    eng::RegisterComponentType<EnergyCounter>("EnergyCounter");
    GameBottomTypes::Register();
    UI_GameScene::Install();
}
