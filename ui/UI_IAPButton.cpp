/*
 * Ties a button to a store product through a shared map that names, for each product, the button
 * answering for it. Set arms the button: it stamps the time, refreshes the price, claims the map
 * entry and subscribes to the store's completion. Only the holder of the entry announces a
 * completed purchase. Disabling or destroying the button unsubscribes it and gives up its entry.
 */
#include "ui/UI_IAPButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "features/IAPManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "services/store/IAP.h"
#include "services/store/IAPCallback.h"
#include "ui/UI_Text.h"

std::map<std::string, eng::WeakRef<UI_IAPButton>>& UI_IAPButton::LastEnabledButton() {
    static std::map<std::string, eng::WeakRef<UI_IAPButton>> buttons;
    return buttons;
}

bool UI_IAPButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _txtCost = Extensions::FindChild<UI_Text>(GetGameObject(), PRICE);
    SetEvent(this, &UI_IAPButton::OnButtonPurchase);
    return true;
}

void UI_IAPButton::Set(const std::string& skuId) {
    if (!skuId.empty()) {
        // Re-arming for another product leaves the old product's entry to its other buttons.
        if (skuId != _skuId) RemoveLastEnabled();
        _skuId = skuId;
    }
    Initialize();
    // Stamped before SetLastEnabledButton, which compares this time with that of the registered
    // button.
    _enableTime = eng::Time::UnscaledTime();
    UpdateUI();
    SetLastEnabledButton();
    // Removed first, so that repeated calls leave a single subscription.
    IAPCallback::OnPurchaseCompleted.Remove(this, &UI_IAPButton::OnPurchaseCompleted);
    IAPCallback::OnPurchaseCompleted.Add(this, &UI_IAPButton::OnPurchaseCompleted);
}

void UI_IAPButton::UpdateUI() {
    if (!_txtCost) return;
    const ProductData product = IAP::IsInitialized() ? IAP::GetProductData(_skuId) : ProductData{};
    // A store that is not ready, or that does not sell the product, shows no price.
    _txtCost->GetGameObject()->SetActive(product.IsValid());
    if (product.IsValid()) _txtCost->SetText(product.LocalizedPriceString);
}

void UI_IAPButton::SetLastEnabledButton() {
    if (_skuId.empty()) return;
    auto& buttons = LastEnabledButton();
    auto it = buttons.find(_skuId);
    const UI_IAPButton* registered = it == buttons.end() ? nullptr : it->second.Get();
    // The later arming wins: a button armed at 12.5 replaces one armed at 10, not the reverse. On
    // equal times the registered button stays.
    if (!registered || _enableTime > registered->_enableTime)
        buttons[_skuId] = eng::WeakRef<UI_IAPButton>(this);
}

bool UI_IAPButton::IsLastEnableButton() const {
    const auto& buttons = LastEnabledButton();
    auto it = buttons.find(_skuId);
    return it != buttons.end() && it->second.Get() == this;
}

void UI_IAPButton::RemoveLastEnabled() {
    // An entry that another button has taken over is left alone.
    if (IsLastEnableButton()) LastEnabledButton().erase(_skuId);
}

void UI_IAPButton::OnButtonPurchase() {
    if (!IAP::IsInitialized() || _skuId.empty()) return;
    // The entry may have gone with a later-armed button that was disabled; the tapped button then
    // claims it so that the completion finds an owner.
    SetLastEnabledButton();
    if (IAPManager* iap = Main::IAP()) iap->SendIAPTryEvent(_skuId);
    IAP::PurchaseProduct(_skuId);
}

void UI_IAPButton::OnPurchaseCompleted(const std::string& skuId) {
    // Every armed button hears every completion, so both the product and the ownership have to
    // match.
    if (skuId != _skuId || !IsLastEnableButton()) return;
    OnPurchaseComplete.Raise(_skuId, GetTransform().Position());
}

void UI_IAPButton::OnDisable() {
    UI_Button::OnDisable();
    IAPCallback::OnPurchaseCompleted.Remove(this, &UI_IAPButton::OnPurchaseCompleted);
    RemoveLastEnabled();
}

void UI_IAPButton::OnDestroy() {
    IAPCallback::OnPurchaseCompleted.Remove(this, &UI_IAPButton::OnPurchaseCompleted);
    RemoveLastEnabled();
    UI_Button::OnDestroy();
}
