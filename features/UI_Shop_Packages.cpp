/*
 * Chooses which pack of each kind the shop offers, from the purchase counts in the saved purchase
 * data. Set does the whole refresh, and the purchase event runs it again through UpdateUI, so
 * buying a first pack swaps in the second while the shop is open. The subscription lasts from
 * Initialize to OnDestroy.
 */
#include "features/UI_Shop_Packages.h"

#include "data/IAP_SKU.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_IAPButton.h"

namespace {

/// The first pack of a kind until it has been bought once in its cycle, then the second.
void ShowPack(eng::GameObject* first, eng::GameObject* second, bool firstBought) {
    if (first) first->SetActive(!firstBought);
    if (second) second->SetActive(firstBought);
}

} // namespace

bool UI_Shop_Packages::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _energyPack01 = Extensions::FindChild(go, "EnergyPack_1");
    _energyPack02 = Extensions::FindChild(go, "EnergyPack_2");
    _diaPack01 = Extensions::FindChild(go, "DiaPack_1");
    _diaPack02 = Extensions::FindChild(go, "DiaPack_2");
    GameEvents::OnIAPPurchased.Add(this, &UI_Shop_Packages::UpdateUI);
    return true;
}

void UI_Shop_Packages::Set() {
    Initialize();
    const IAPPrefs* purchases = Prefs::Get<IAPPrefs>();
    // Without purchase data every pack counts as not bought, so the first ones show.
    const auto bought = [purchases](std::string_view sku) {
        return purchases && purchases->GetCurrentPurchaseCount(std::string(sku)) > 0;
    };
    ShowPack(_energyPack01, _energyPack02, bought(IAP_SKU::ENERGY_PACK_01));
    ShowPack(_diaPack01, _diaPack02, bought(IAP_SKU::DIA_PACK_01));
    // Collected afresh after the swap, because the set of active buttons depends on which packs
    // were just shown.
    for (UI_IAPButton* button : GetGameObject()->GetComponentsInChildren<UI_IAPButton>(false))
        button->Set();
}

void UI_Shop_Packages::OnDestroy() {
    // The event outlives this block, so a handler left behind would be called on a destroyed
    // object.
    GameEvents::OnIAPPurchased.Remove(this, &UI_Shop_Packages::UpdateUI);
    UI::OnDestroy();
}
