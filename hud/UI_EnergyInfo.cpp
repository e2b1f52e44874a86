/*
 * Keeps the energy widget showing the stored energy and the refill countdown, and opens the shop
 * from its background button. Set binds the widget to the CurrencyPrefs record and subscribes to
 * it; after that UpdateUI redraws on the change event and also through Update, which keeps the
 * countdown moving. The _prefs pointer is shared by all of this: while it is null, UpdateUI draws
 * nothing and Unsubscribe removes nothing.
 */
#include "hud/UI_EnergyInfo.h"

#include <string>

#include "board/energy/EnergyManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeData.h"
#include "hud/UI_TopInfo.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"
#include "ui/UiServices.h"

namespace {

constexpr const char* MANUAL_TRIGGER = "manual";

using EnergyHandler = void (UI_EnergyInfo::*)(int64_t);
// The declared pointer type picks the int64_t overload of UpdateUI, and one constant for both Add
// and Remove keeps the two matched.
constexpr EnergyHandler ON_ENERGY = &UI_EnergyInfo::UpdateUI;

} // namespace

bool UI_EnergyInfo::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* icon = Extensions::FindChild(go, "icon")) _icon = &icon->GetTransform();
    _button = Extensions::FindChild<UI_Button>(go, "bg");
    _txtValue = Extensions::FindChild<UI_Text>(go, "qtyText");
    _txtTimer = Extensions::FindChild<UI_Text>(go, "timerText");
    if (_button) _button->SetEvent(this, &UI_EnergyInfo::OnButton);
    return true;
}

void UI_EnergyInfo::OnButton() {
    if (UI_TopInfo::ButtonsUnlocked()) UiServices::ShowEnergyShop(MANUAL_TRIGGER);
}

void UI_EnergyInfo::Set() {
    Initialize();
    // Must run before _prefs is replaced, since it leaves the record _prefs points to; a repeated
    // Set then holds one subscription.
    Unsubscribe();
    _prefs = Prefs::Get<CurrencyPrefs>();
    if (_prefs) _prefs->Energy().OnDisplayValueChanged.Add(this, ON_ENERGY);
    UpdateUI();
}

void UI_EnergyInfo::UpdateUI() {
    if (!_prefs) return;
    if (_txtValue) _txtValue->SetText(std::to_string(_prefs->Energy().DisplayValue()));
    if (!_txtTimer) return;
    EnergyManager* energy = Main::Energy();
    // A missing manager counts as full, so energy is dereferenced below only when it exists.
    const bool full = !energy || energy->IsFull();
    eng::Transform* box = _txtTimer->GetTransform().Parent();
    if (box) box->GetGameObject()->SetActive(!full);
    if (!full) _txtTimer->SetText(energy->GetRemainRefillTime().FormatTime(""));
}

eng::Vec3 UI_EnergyInfo::IconPos() const {
    return _icon ? _icon->Position() : GetTransform().Position();
}

void UI_EnergyInfo::Unsubscribe() {
    if (_prefs) _prefs->Energy().OnDisplayValueChanged.Remove(this, ON_ENERGY);
}

void UI_EnergyInfo::OnDisable() {
    // The kept pointer is only compared here; if the record is gone or replaced, Unsubscribe must
    // not reach through it.
    if (!Prefs::IsInitialized() || Prefs::Get<CurrencyPrefs>() != _prefs) _prefs = nullptr;
    Unsubscribe();
}

void UI_EnergyInfo::OnDestroy() {
    // The records may have gone first (the game shutting down): then there is nothing to leave.
    if (!Prefs::IsInitialized() || Prefs::Get<CurrencyPrefs>() != _prefs) _prefs = nullptr;
    Unsubscribe();
    _prefs = nullptr;
}
