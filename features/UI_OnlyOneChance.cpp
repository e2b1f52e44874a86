/*
 * Runs a sale countdown in a popup. A completed opening starts the sale and sets _isOpened, which
 * lets Update refresh the remaining time until it reaches zero or a purchase event calls Close.
 * Closing or releasing the popup clears the flag.
 */
#include "features/UI_OnlyOneChance.h"

#include "data/IAP_SKU.h"
#include "engine/core/GameObject.h"
#include "features/IAPManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "ui/UI_IAPButton.h"
#include "ui/UI_Text.h"

namespace {

const std::string OFFER(IAP_SKU::PKG_ONLY_ONE_CHANCE);

} // namespace

bool UI_OnlyOneChance::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _remainTimeText = Extensions::FindChild<UI_Text>(go, "text_RemainTime");
    _iapButton = Extensions::FindChild<UI_IAPButton>(go, "button_IAP");
    // Without a buy button there is no purchase to wait for, so the event is not subscribed.
    if (!_iapButton) return true;
    _iapButton->Set();
    GameEvents::OnIAPPurchased.Remove(this, &UI_OnlyOneChance::Close);
    GameEvents::OnIAPPurchased.Add(this, &UI_OnlyOneChance::Close);
    return true;
}

void UI_OnlyOneChance::OnOpenComplete() {
    UI_Popup::OnOpenComplete();
    // A pooled offer is armed again at each opening, so its price follows a store that became ready later.
    if (_iapButton) _iapButton->Set();
    // The sale must start before UpdateUI reads its remaining time, since a time of zero closes
    // the popup.
    if (IAPManager* iap = Main::IAP()) iap->StartSale(OFFER);
    _isOpened = true;
    UpdateUI();
}

void UI_OnlyOneChance::Update() {
    if (_isOpened) UpdateUI();
}

void UI_OnlyOneChance::UpdateUI() {
    if (!_remainTimeText) return;
    IAPManager* iap = Main::IAP();
    // Without a store manager the time counts as zero, which closes the offer.
    const TimeSpan remaining = iap ? iap->GetRemainingSaleTime(OFFER) : TimeSpan::Zero();
    if (remaining.Ticks <= 0) {
        Close();
        return;
    }
    _remainTimeText->SetText(TimeUtilities::ToHourMinSec(remaining));
}

void UI_OnlyOneChance::Close() {
    // Cleared first so that Update does not call Close again while the popup is closing.
    _isOpened = false;
    UI_Popup::Close();
}

void UI_OnlyOneChance::OnRelease() {
    _isOpened = false;
    UI_Popup::OnRelease();
}

void UI_OnlyOneChance::OnDestroy() {
    GameEvents::OnIAPPurchased.Remove(this, &UI_OnlyOneChance::Close);
    UI_Popup::OnDestroy();
}
