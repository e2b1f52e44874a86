/*
 * Fills the component registry, one entry per type. Types with nothing to read get a bare name,
 * while the others also pass a reader that copies prefab properties into the new component's
 * fields. Once the entries are made, control goes on to the bottom bar's own registration and then
 * to the install hooks of the screen and the tutorials. The readers capture nothing, so they can
 * be kept after Register returns.
 */
#include "hud/HudComponentTypes.h"

#include <string>

#include "board/energy/EnergyCounter.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "hud/GameBottomTypes.h"
#include "hud/GameSceneTutorial.h"
#include "hud/ItemDisplay.h"
#include "hud/MetaSceneTutorial.h"
#include "hud/UI_CurrencyInfo.h"
#include "hud/UI_CustomerQuest.h"
#include "hud/UI_CustomerQuest_Cell.h"
#include "hud/UI_CustomerQuestCell.h"
#include "hud/UI_DailyQuestCell.h"
#include "hud/UI_EnergyBooster.h"
#include "hud/UI_EnergyInfo.h"
#include "hud/UI_Focus.h"
#include "hud/UI_Focus_Msg.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_LevelInfo.h"
#include "hud/UI_MiniBoardCell.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_OrderList_Orders.h"
#include "hud/UI_SceneButton.h"
#include "hud/UI_SettingButton.h"
#include "hud/UI_StorageCell.h"
#include "hud/UI_TopButtons.h"
#include "hud/UI_TopInfo.h"

namespace {

using eng::PropertyReader;

// T must declare TYPE_NAME. No reader is passed, so a type that gains template settings has to
// move to a registration with its own reader.
template <class T> void AddUi() {
    eng::RegisterComponentType<T>(T::TYPE_NAME);
}

/// "levelSprites": the names of the three level sprites.
void ReadLevelSprites(PropertyReader& r, BoosterSprites& sprites) {
    const eng::Json* names = r.Raw("levelSprites");
    // A template without the property keeps the sprites it already has, without a warning.
    if (!names) return;
    if (!names->is_array()) {
        r.Context().Warn("property 'levelSprites': expected a list of sprite names");
        return;
    }
    // The shorter of the two lengths ends the loop: with three slots, two names fill slots 0 and 1
    // and leave slot 2 alone, and five names lose the last two. An entry that is not a string
    // keeps its slot unchanged but still uses up its index.
    for (size_t i = 0; i < sprites.size() && i < names->size(); ++i)
        if ((*names)[i].is_string())
            sprites[i] = eng::Assets::FindSpriteShared((*names)[i].get<std::string>());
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
    AddUi<UI_DailyQuestCell>();
    AddUi<UI_MiniBoardCell>();
    AddUi<UI_CustomerQuestCell>();
    AddUi<UI_CustomerQuest_Cell>();
    AddUi<UI_CustomerQuest>();
    AddUi<UI_SettingButton>();
    AddUi<UI_TopButtons>();
    AddUi<UI_EnergyBooster>();
    eng::RegisterComponentType<UI_TopButton_EnergyBooster>(
        UI_TopButton_EnergyBooster::TYPE_NAME,
        [](UI_TopButton_EnergyBooster& b, PropertyReader& r) { ReadLevelSprites(r, b.levelSprites); });
    eng::RegisterComponentType<UI_Toggle_EnergyBooster>(
        UI_Toggle_EnergyBooster::TYPE_NAME,
        [](UI_Toggle_EnergyBooster& b, PropertyReader& r) { ReadLevelSprites(r, b.levelSprites); });
    AddUi<UI_Focus>();
    AddUi<UI_Focus_Msg>();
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
    // The name is a literal here, so it has to be kept equal to the one the prefabs use.
    eng::RegisterComponentType<EnergyCounter>("EnergyCounter");
    GameBottomTypes::Register();
    UI_GameScene::Install();
    GameSceneTutorial::Install();
    MetaSceneTutorial::Install();
}
