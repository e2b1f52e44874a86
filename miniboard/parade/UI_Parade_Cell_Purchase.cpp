/*
 * Buys a track cell instead of claiming it directly. A tap subscribes to the purchase dispatcher,
 * lets the track note the purchase and then asks the store; no reward is booked here. When the
 * dispatcher reports the cell's own sku as granted, the subscription ends and the track refreshes
 * from its progress.
 */
#include "miniboard/parade/UI_Parade_Cell_Purchase.h"

#include "data/ParadeCellProperty.h"
#include "engine/base/Log.h"
#include "features/IAPManager.h"
#include "features/RewardOrigin.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/parade/UI_Parade_Body.h"
#include "services/store/IAP.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

bool UI_Parade_Cell_Purchase::Initialize() {
    if (!UI_Parade_Cell::Initialize()) return false;
    _priceText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Price");
    return true;
}

void UI_Parade_Cell_Purchase::Set(CellState state, std::shared_ptr<const ParadeCellProperty> property,
                                  const std::string& key) {
    UI_Parade_Cell::Set(state, std::move(property), key);
    _sku = _property ? _property->packageSku : std::string();
    const ProductData product = IAP::IsInitialized() ? IAP::GetProductData(_sku) : ProductData{};
    if (_priceText) _priceText->SetText(product.IsValid() ? product.LocalizedPriceString : NO_PRODUCT);
}

void UI_Parade_Cell_Purchase::OnClaim() {
    if (!IAP::IsInitialized()) {
        eng::Log::Error("IAP not initialized");
        return;
    }
    if (_sku.empty()) {
        eng::Log::Error("sku is empty");
        return;
    }
    if (!IsCurrent()) return;
    IAPManager* iap = Main::IAP();
    if (!iap) return;
    // A tap during a running purchase would otherwise subscribe a second time.
    StopWaiting();
    iap->Dispatcher().OnGranted.Add(this, &UI_Parade_Cell_Purchase::OnPurchaseCompleted);
    _waiting = true;
    // Told before the store is asked, so the event is already marked for the sku when the grant
    // looks it up.
    if (_body) _body->OnPurchaseStarted(_sku);
    iap->Dispatcher().SetFlyOrigin(_sku, RewardOrigin::Of(_claimButton));
    eng::Log::InfoF("IAP purchase start: {}", _sku);
    iap->SendIAPTryEvent(_sku);
    IAP::PurchaseProduct(_sku);
}

void UI_Parade_Cell_Purchase::OnPurchaseCompleted(const std::string& productId) {
    eng::Log::InfoF("OnPurchaseCompleted: {} / expected: {}", productId, _sku);
    // A grant of another product leaves the wait running.
    if (productId != _sku) return;
    // One purchase, one claim: a later purchase of the same product is not this cell's.
    StopWaiting();
    if (_body) _body->OnPurchaseGranted();
}

void UI_Parade_Cell_Purchase::StopWaiting() {
    // The flag mirrors the subscription, so calling this without a purchase running does nothing.
    if (!_waiting) return;
    _waiting = false;
    if (IAPManager* iap = Main::IAP())
        iap->Dispatcher().OnGranted.Remove(this, &UI_Parade_Cell_Purchase::OnPurchaseCompleted);
}

void UI_Parade_Cell_Purchase::OnDestroy() {
    // The subscription must not outlive the cell it calls.
    StopWaiting();
    UI_Parade_Cell::OnDestroy();
}
