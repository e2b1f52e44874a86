/*
 * Fills the component registry with the feature screens and points the openers of other modules at
 * them. A registration pairs a type's TYPE_NAME with an optional reader that copies template
 * settings into the component; three helpers cover the repeated forms and the rest are written out
 * in Register. The openers are function slots on the calling classes, which lets a screen open a
 * popup without naming its type.
 */
#include "features/FeatureComponentTypes.h"

#include <string>

#include "board/orders/OrderMergeItemCell.h"
#include "data/LoadTable.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "features/collectionbook/UI_CollectionBook.h"
#include "features/collectionbook/UI_CollectionBook_Cell.h"
#include "features/collectionbook/UI_CollectionBook_Page.h"
#include "features/collectionbook/UI_CollectionBook_Section.h"
#include "features/collectionbook/UI_CollectionBook_Toggle.h"
#include "features/daily/UI_Button_DailyGift.h"
#include "features/daily/UI_DailyGift.h"
#include "features/daily/UI_DailyGift_Cell.h"
#include "features/daily/UI_DailyQuest.h"
#include "features/daily/UI_DailyQuest_Cell.h"
#include "features/inventory/UI_Inventory.h"
#include "features/inventory/UI_Inventory_Cell.h"
#include "features/itemcollection/UI_ItemCollection.h"
#include "features/itemcollection/UI_ItemCollection_Bottom.h"
#include "features/itemcollection/UI_ItemCollection_Bottom_Magic.h"
#include "features/itemcollection/UI_ItemCollection_Cell.h"
#include "features/RouletteDataSO.h"
#include "features/settings/UI_Setting.h"
#include "features/settings/UI_Setting_PlayInfo.h"
#include "features/settings/UI_Setting_Privacy.h"
#include "features/UI_EnergyPack_Popup.h"
#include "features/UI_EnergyShop.h"
#include "features/UI_LevelReward.h"
#include "features/UI_LocalizedLabel.h"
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
#include "frame/managers/Main.h"
#include "hud/UI_GameBottom.h"
#include "meta/MetaSceneServices.h"
#include "ui/UiComponentTypes.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"
#ifdef QH_DEV_PANEL
#include "features/dev/UI_Dev.h"
#include "features/dev/UI_DevButton.h"
#include "features/dev/UI_DevPassword.h"
#endif

namespace {

using eng::PropertyReader;

// For types with no settings of their own to read: no reader is passed, so a setting added to such
// a type needs a registration with one.
template <class T> void AddUi() {
    eng::RegisterComponentType<T>(T::TYPE_NAME);
}

// Hands the reading to the shared popup reader, so the types registered this way take the same
// settings; P must be a type that ReadPopup accepts.
template <class P> void AddPopup() {
    eng::RegisterComponentType<P>(P::TYPE_NAME,
                                  [](P& popup, PropertyReader& r) { UiComponentTypes::ReadPopup(popup, r); });
}

// The same pattern for tab toggles, through the shared toggle reader.
template <class T> void AddToggle() {
    eng::RegisterComponentType<T>(
        T::TYPE_NAME, [](T& toggle, PropertyReader& r) { UiComponentTypes::ReadToggle(toggle, r); });
}

} // namespace

void FeatureComponentTypes::Register() {
    eng::RegisterComponentType<UI_LocalizedLabel>(UI_LocalizedLabel::TYPE_NAME,
                                                  [](UI_LocalizedLabel& l, eng::PropertyReader& r) {
                                                      // Both values land directly in fields of the label;
                                                      // the names given here must match those written in
                                                      // the templates.
                                                      r.Read("key", l.key);
                                                      r.Read("table", l.table);
                                                  });

    // Item information.
    AddUi<UI_ItemCollection>();
    AddUi<UI_ItemCollection_Cell>();
    AddUi<UI_ItemCollection_Bottom>();
    AddUi<UI_ItemCollection_Bottom_Magic>();
    // The two openers reach different overloads of Open: this one passes a board item's property,
    // the order cell's below passes a group and value pair.
    UiServices::openItemInformation = [](const BoardItemProperty* prop) { UI_ItemCollection::Open(prop); };
    OrderMergeItemCell::openItemCollection = [](IntPair groupValue) { UI_ItemCollection::Open(groupValue); };

    // Inventory.
    AddUi<UI_Inventory>();
    AddUi<UI_Inventory_Cell>();
    // The UI manager is looked up on each call and nothing is captured, so the opener can be
    // installed before that manager exists; without one the button does nothing.
    UI_InventoryButton::openInventory = [] {
        if (UIManager* ui = Main::UI())
            ui->OpenPopup<UI_Inventory>([](UI_Inventory* popup) { popup->Set(); });
    };

    // Daily gift and daily quests.
    AddUi<UI_Button_DailyGift>();
    eng::RegisterComponentType<UI_DailyGift>(
        UI_DailyGift::TYPE_NAME, [](UI_DailyGift& p, eng::PropertyReader& r) { r.Read("table", p.table); });
    AddUi<UI_DailyGift_Cell>();
    AddUi<UI_DailyQuest>();
    AddUi<UI_DailyQuest_Cell>();
    UiServices::openDailyQuest = [] { UI_DailyQuest::Open(); };

    // Collection book.
    AddUi<UI_CollectionBook>();
    AddUi<UI_CollectionBook_Page>();
    eng::RegisterComponentType<UI_CollectionBook_Section>(
        UI_CollectionBook_Section::TYPE_NAME, [](UI_CollectionBook_Section& s, eng::PropertyReader& r) {
            r.Read("skipTotalReward", s.skipTotalReward);
        });
    eng::RegisterComponentType<UI_CollectionBook_Cell>(
        UI_CollectionBook_Cell::TYPE_NAME, [](UI_CollectionBook_Cell& c, eng::PropertyReader& r) {
            // Maps the template's text to the enum. These three names are the whole list, so
            // another reward type needs an entry here before a template can use it.
            r.ReadEnum(
                "rewardType", c.rewardType,
                {{"Gold", RewardType::Gold}, {"Energy", RewardType::Energy}, {"Dia", RewardType::Dia}});
        });
    eng::RegisterComponentType<UI_CollectionBook_Toggle>(
        UI_CollectionBook_Toggle::TYPE_NAME, [](UI_CollectionBook_Toggle& t, eng::PropertyReader& r) {
            // Both sprites are read into empty locals first, because the toggle takes the pair in
            // one call.
            std::shared_ptr<const eng::Sprite> on, off;
            r.ReadSprite("toggleOn", on);
            r.ReadSprite("toggleOff", off);
            t.SetSprites(std::move(on), std::move(off));
        });
    MetaSceneServices::openCollectionBook = [] { UI_CollectionBook::Open(); };

    // Settings.
    AddUi<UI_Setting>();
    AddUi<UI_Setting_PlayInfo>();
    AddUi<UI_Setting_Privacy>();
    UiServices::openSettings = [] { UI_Setting::Open(); };

#ifdef QH_DEV_PANEL
    // Developer panel (development builds only).
    AddUi<UI_DevPassword>();
    // The developer types can be named only under QH_DEV_PANEL, since their headers are included
    // behind the same switch.
    AddUi<UI_DevButton>();
    AddUi<UI_Dev>();
#endif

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
    // Written out instead of using AddPopup, because that helper's reader stops at the common
    // popup settings and this popup also has dataSo to read.
    eng::RegisterComponentType<UI_Roulette>(UI_Roulette::TYPE_NAME,
                                            [](UI_Roulette& popup, PropertyReader& r) {
                                                UiComponentTypes::ReadPopup(popup, r);
                                                std::string table;
                                                // The table is loaded while the settings are read;
                                                // when dataSo cannot be read, SetData is not called.
                                                if (r.Read("dataSo", table))
                                                    popup.SetData(LoadTable<RouletteDataSO>(table));
                                            });
    AddPopup<UI_LevelReward>();
}
