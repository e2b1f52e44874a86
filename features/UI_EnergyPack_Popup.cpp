/*
 * Shows one of two packs, chosen by the saved purchase count of the first. Set runs at opening and
 * again on each purchase event, so the choice is made anew while the popup is open; CheckClose
 * listens to the buttons' own completion event. Both subscriptions last from initialization to
 * OnDestroy.
 */
#include "features/UI_EnergyPack_Popup.h"

#include "data/IAP_SKU.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_IAPButton.h"

bool UI_EnergyPack_Popup::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _pack1 = Extensions::FindChild(go, "Pkg_01");
    _pack2 = Extensions::FindChild(go, "Pkg_02");
    for (UI_IAPButton* button : go->GetComponentsInChildren<UI_IAPButton>(true))
        _iapButtons.emplace_back(button);
    // Removing first keeps a single subscription, so one purchase runs Set once.
    GameEvents::OnIAPPurchased.Remove(this, &UI_EnergyPack_Popup::Set);
    GameEvents::OnIAPPurchased.Add(this, &UI_EnergyPack_Popup::Set);
    UI_IAPButton::OnPurchaseComplete.Remove(this, &UI_EnergyPack_Popup::CheckClose);
    UI_IAPButton::OnPurchaseComplete.Add(this, &UI_EnergyPack_Popup::CheckClose);
    return true;
}

void UI_EnergyPack_Popup::Set() {
    Initialize();
    IAPPrefs* purchases = Prefs::Get<IAPPrefs>();
    // Without purchase records the first pack counts as not bought and is the one shown.
    const bool firstBought =
        purchases && purchases->GetPurchaseCount(std::string(IAP_SKU::ENERGY_PACK_01)) > 0;
    if (_pack1) _pack1->SetActive(!firstBought);
    if (_pack2) _pack2->SetActive(firstBought);
    // Armed after the swap: a hidden pack's button does not take the completion.
    for (const auto& ref : _iapButtons)
        if (UI_IAPButton* button = ref.Get())
            if (button->GetGameObject()->ActiveInHierarchy()) button->Set();
}

void UI_EnergyPack_Popup::CheckClose(const std::string& sku, eng::Vec3) {
    if (sku == IAP_SKU::ENERGY_PACK_02) Close();
}

void UI_EnergyPack_Popup::OnDestroy() {
    // Both events outlive the popup and would otherwise call into a destroyed object.
    GameEvents::OnIAPPurchased.Remove(this, &UI_EnergyPack_Popup::Set);
    UI_IAPButton::OnPurchaseComplete.Remove(this, &UI_EnergyPack_Popup::CheckClose);
    UI_Popup::OnDestroy();
}
