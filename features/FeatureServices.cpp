/*
 * Installs the functions through which other modules open the feature popups or ask about
 * purchases. Connect fills the hooks of the data manager, the energy manager, UiServices and
 * MetaSceneServices. A hook that needs a manager looks it up through Main at the moment it runs,
 * so no manager pointer is stored. With no UI manager an open request does nothing, and with no
 * purchase manager a product counts as unavailable.
 */
#include "features/FeatureServices.h"

#include <string>

#include "board/energy/EnergyManager.h"
#include "data/DataManager.h"
#include "features/IAPManager.h"
#include "features/RouletteChecker.h"
#include "features/UI_EnergyShop.h"
#include "features/UI_LevelReward.h"
#include "features/UI_OnlyOneChance.h"
#include "features/UI_Pass.h"
#include "features/UI_Roulette.h"
#include "features/UI_Shop.h"
#include "frame/managers/Main.h"
#include "meta/MetaSceneServices.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"

namespace {

void OpenShop(int tab) {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_Shop>([tab](UI_Shop* shop) { shop->Set(tab); });
}

void OpenEnergyShop(std::string_view reason) {
    // A view does not own its characters, so the callback keeps its own copy of the reason.
    std::string why(reason);
    if (UIManager* ui = Main::UI())
        ui->OpenPopup<UI_EnergyShop>([why](UI_EnergyShop* shop) { shop->Set(why); });
}

void OpenLevelReward() {
    if (UIManager* ui = Main::UI())
        ui->OpenPopup<UI_LevelReward>([](UI_LevelReward* popup) { popup->Set(); });
}

void OpenRoulette() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_Roulette>([](UI_Roulette* popup) { popup->Set(); });
}

void OpenPass() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_Pass>([](UI_Pass* pass) { pass->Set(); });
}

void OpenOnlyOneChance() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_OnlyOneChance>();
}

/// Identity of the forwarder from the roulette's spin count to the decoration screen's badge.
constexpr char ROULETTE_BADGE_FORWARD = 0;

void ConnectDecorationScreen() {
    MetaSceneServices::openRoulette = OpenRoulette;
    MetaSceneServices::openPass = OpenPass;
    MetaSceneServices::isFreeSpinAvailable = [] { return RouletteChecker::IsFreeSpinAvailable(); };
    // Taking out the forwarder under the same key first leaves one after a repeated Connect, so
    // the badge event is raised once per change.
    RouletteChecker::OnRouletteChanged.Remove(&ROULETTE_BADGE_FORWARD);
    RouletteChecker::OnRouletteChanged.Add(&ROULETTE_BADGE_FORWARD,
                                           [] { MetaSceneServices::RouletteChanged.Raise(); });
    MetaSceneServices::canPurchaseNow = [](std::string_view sku) {
        IAPManager* iap = Main::IAP();
        return iap && iap->CanPurchaseNow(std::string(sku));
    };
    MetaSceneServices::remainingSaleTime = [](std::string_view sku) {
        const IAPManager* iap = Main::IAP();
        return iap ? iap->GetRemainingSaleTime(std::string(sku)) : TimeSpan::Zero();
    };
    MetaSceneServices::openOnlyOneChance = OpenOnlyOneChance;
}

} // namespace

void FeatureServices::Connect() {
    if (DataManager* data = Main::Data()) {
        // Changes a copy of the current services and sets it back, so hooks not assigned here keep
        // their values.
        DataManager::Services services = data->GetServices();
        services.isProductAvailable = [](std::string_view sku, bool skipCondition) {
            IAPManager* iap = Main::IAP();
            return iap && iap->IsProductAvailable(std::string(sku), skipCondition);
        };
        services.openOnlyOneChance = OpenOnlyOneChance;
        // The data manager's hook carries no tab, so tab 0 is opened.
        services.openShop = [] { OpenShop(0); };
        data->SetServices(std::move(services));
    }
    // A manager that does not exist yet is skipped and gets its hook from a later Connect.
    if (EnergyManager* energy = Main::Energy()) energy->SetOpenEnergyShop(OpenEnergyShop);
    UiServices::openShop = OpenShop;
    UiServices::openEnergyShop = OpenEnergyShop;
    UiServices::openLevelReward = OpenLevelReward;
    ConnectDecorationScreen();
}
