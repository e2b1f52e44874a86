/*
 * Connects one decoration spot to a pooled button, from binding it to paying for it. Binding puts
 * the button in the screen's list, and both a purchase and a release take it out again. A click
 * runs in a fixed order: check the spot, take the gold, start the spot's purchase, hide, report.
 */
#include "meta/MetaPurchaseBtn.h"

#include <string>

#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "meta/MetaDecoItem.h"
#include "meta/UI_MetaScene.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

namespace {

UI_MetaScene* MetaScreen() {
    SceneManagerEx* scenes = Main::Scene();
    return scenes ? dynamic_cast<UI_MetaScene*>(scenes->SceneUI()) : nullptr;
}

} // namespace

bool MetaPurchaseBtn::Initialize() {
    if (!Entity::Initialize()) return false;
    _prefs = Prefs::Get<CurrencyPrefs>();
    _pressButton = Extensions::FindChild<UI_Button>(GetGameObject(), PRESS_BUTTON);
    _priceText = Extensions::FindChild<UI_Text>(GetGameObject(), PRICE_TEXT);
    return true;
}

void MetaPurchaseBtn::Set(MetaDecoItem* decoItem) {
    Initialize();
    _prefs = Prefs::Get<CurrencyPrefs>();
    _decoItem = decoItem;
    if (_priceText) _priceText->SetText(std::to_string(decoItem ? decoItem->DecoGold() : 0));
    if (_pressButton) _pressButton->SetEvent(this, &MetaPurchaseBtn::OnClickButton);
    if (UI_MetaScene* screen = MetaScreen()) screen->AddPurchaseButton(this);
}

void MetaPurchaseBtn::OnRelease() {
    // Undone before the next use, since a later Set adds the handler again on the same pooled
    // button.
    if (_pressButton) _pressButton->RemoveEvent(this, &MetaPurchaseBtn::OnClickButton);
    RemoveFromScreen();
    _decoItem = nullptr;
}

void MetaPurchaseBtn::RemoveFromScreen() {
    if (UI_MetaScene* screen = MetaScreen()) screen->RemovePurchaseButton(this);
}

void MetaPurchaseBtn::OnClickButton() {
    MetaDecoItem* deco = _decoItem;
    if (!deco) return;
    // A second tap (or the tutorial's direct call) on a spot already taken must not pay again.
    if (deco->IsPurchased() || deco->IsPurchasing()) return;
    DataManager* data = Main::Data();
    const int64_t price = deco->DecoGold();
    // A price of 300 is booked as -300. A refusal ends here, with the spot untouched and the
    // button still listed.
    if (!data || !data->AddGold(-price)) return;

    // Off the list before it is hidden, so the screen showing its buttons again cannot bring this
    // one back.
    RemoveFromScreen();
    const std::string key = deco->Key();
    deco->OnPurchase();
    if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);

    if (EventManager* events = Main::Event()) {
        sdk::Properties properties = sdk::Properties::object();
        properties["use_purpose"] = GOLD_USE_PURPOSE;
        properties["gold_amount"] = price;
        // Read after the gold was taken, so the reported balance already lacks the price.
        properties["gold_balance_after"] = _prefs ? _prefs->Gold().Value() : int64_t(0);
        properties["related_item_id"] = key;
        events->SendEvent(GOLD_USE_EVENT, properties);
    }
}
