/*
 * Shows one currency balance by subscribing to its display value, with the subclass choosing the
 * balance through Value. Set drops the old subscription, fetches the records, subscribes and draws
 * the current number; from then on OnValueChanged redraws it. The cached records pointer is what
 * Unsubscribe uses to find the event again, so it must stay valid and unchanged while subscribed.
 */
#include "hud/UI_CurrencyInfo.h"

#include <string>

#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_TopInfo.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"
#include "ui/UiServices.h"

bool UI_CurrencyInfo::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* icon = Extensions::FindChild(go, "icon")) _icon = &icon->GetTransform();
    _button = Extensions::FindChild<UI_Button>(go, "bg");
    _txtValue = Extensions::FindChild<UI_Text>(go, "qtyText");
    if (_button) _button->SetEvent(this, [this] { OnButton(); });
    return true;
}

void UI_CurrencyInfo::Set() {
    Initialize();
    // Must come before _prefs is replaced: Unsubscribe reaches the event through the old pointer,
    // and calling Set twice would otherwise leave two subscriptions.
    Unsubscribe();
    _prefs = Prefs::Get<CurrencyPrefs>();
    PrefValue<int64_t>* value = _prefs ? Value(*_prefs) : nullptr;
    if (!value) return;
    value->OnDisplayValueChanged.Add(this, &UI_CurrencyInfo::OnValueChanged);
    // The event reports later changes only, so the present value is drawn by hand.
    OnValueChanged(value->DisplayValue());
}

void UI_CurrencyInfo::OnValueChanged(int64_t value) {
    if (_txtValue) _txtValue->SetText(std::to_string(value));
}

// Falls back to the widget's own position when the prefab has no "icon" child.
eng::Vec3 UI_CurrencyInfo::IconPos() const {
    return _icon ? _icon->Position() : GetTransform().Position();
}

void UI_CurrencyInfo::Unsubscribe() {
    if (PrefValue<int64_t>* value = _prefs ? Value(*_prefs) : nullptr)
        value->OnDisplayValueChanged.Remove(this, &UI_CurrencyInfo::OnValueChanged);
}

void UI_CurrencyInfo::OnDestroy() {
    // The records may have gone first (the game shutting down): then there is nothing to leave.
    if (!Prefs::IsInitialized() || Prefs::Get<CurrencyPrefs>() != _prefs) _prefs = nullptr;
    // Does nothing if _prefs was cleared above.
    Unsubscribe();
    _prefs = nullptr;
}

PrefValue<int64_t>* UI_GoldInfo::Value(CurrencyPrefs& prefs) const {
    return &prefs.Gold();
}

PrefValue<int64_t>* UI_DiaInfo::Value(CurrencyPrefs& prefs) const {
    return &prefs.Dia();
}

void UI_DiaInfo::OnButton() {
    // While the buttons are locked, a tap neither sends the event nor opens the shop.
    if (!UI_TopInfo::ButtonsUnlocked()) return;
    DataManager::SendShopOpenEvent("manual");
    UiServices::ShowShop(0);
}
