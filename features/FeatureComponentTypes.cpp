#include "features/FeatureComponentTypes.h"

#include <string>

#include "data/LoadTable.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "features/RouletteDataSO.h"
#include "features/UI_EnergyPack_Popup.h"
#include "features/UI_EnergyShop.h"
#include "features/UI_LevelReward.h"
#include "features/UI_OnlyOneChance.h"
#include "features/UI_Pass.h"
#include "features/UI_Pass_Cell.h"
#include "features/UI_Pass_MenuToggle.h"
#include "features/UI_Pass_Page.h"
#include "features/UI_Roulette.h"
#include "features/UI_Shop.h"
#include "features/UI_Shop_FreeDia.h"
#include "features/UI_Shop_LimitedGoods.h"
#include "features/UI_Shop_Menu_Toggle.h"
#include "features/UI_Shop_Packages.h"
#include "ui/UiComponentTypes.h"

namespace {

using eng::PropertyReader;

template <class T> void AddUi() {
    eng::RegisterComponentType<T>(T::TYPE_NAME);
}

template <class P> void AddPopup() {
    eng::RegisterComponentType<P>(P::TYPE_NAME,
                                  [](P& popup, PropertyReader& r) { UiComponentTypes::ReadPopup(popup, r); });
}

template <class T> void AddToggle() {
    eng::RegisterComponentType<T>(
        T::TYPE_NAME, [](T& toggle, PropertyReader& r) { UiComponentTypes::ReadToggle(toggle, r); });
}

} // namespace

void FeatureComponentTypes::Register() {
    // Shop, energy shop and offers.
    AddPopup<UI_Shop>();
    AddUi<UI_Shop_FreeDia>();
    AddUi<UI_Shop_Packages>();
    AddUi<UI_Shop_LimitedGoods>();
    AddToggle<UI_Shop_Menu_Toggle>();
    AddPopup<UI_EnergyShop>();
    AddPopup<UI_EnergyPack_Popup>();
    AddPopup<UI_OnlyOneChance>();
    // Passes, roulette, level reward.
    AddPopup<UI_Pass>();
    AddUi<UI_Pass_Page>();
    AddUi<UI_Pass_Cell>();
    AddToggle<UI_Pass_MenuToggle>();
    eng::RegisterComponentType<UI_Roulette>(UI_Roulette::TYPE_NAME,
                                            [](UI_Roulette& popup, PropertyReader& r) {
                                                UiComponentTypes::ReadPopup(popup, r);
                                                std::string table;
                                                if (r.Read("dataSo", table))
                                                    popup.SetData(LoadTable<RouletteDataSO>(table));
                                            });
    AddPopup<UI_LevelReward>();
}
