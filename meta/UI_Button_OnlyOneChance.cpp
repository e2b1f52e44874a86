/*
 * Ties the offer icon to the sale behind its SKU: each update rewrites the remaining time, a
 * purchase event decides anew whether the icon stays active, and a tap calls the hook in
 * MetaSceneServices if one is set. The purchase subscription made in Initialize lasts until
 * OnDestroy.
 */
#include "meta/UI_Button_OnlyOneChance.h"

#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "meta/MetaSceneServices.h"
#include "ui/UI_Text.h"

bool UI_Button_OnlyOneChance::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _remainTimeText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_RemainTime");
    SetEvent(this, &UI_Button_OnlyOneChance::OnClick);
    // Removing first keeps the handler attached once, so a purchase runs the check a single time.
    GameEvents::OnIAPPurchased.Remove(this, &UI_Button_OnlyOneChance::CheckEnable);
    GameEvents::OnIAPPurchased.Add(this, &UI_Button_OnlyOneChance::CheckEnable);
    _followsPurchases = true;
    return true;
}

void UI_Button_OnlyOneChance::Update() {
    if (_remainTimeText)
        _remainTimeText->SetText(TimeUtilities::ToHourMinSec(MetaSceneServices::RemainingSaleTime(SKU)));
}

void UI_Button_OnlyOneChance::CheckEnable() {
    GetGameObject()->SetActive(MetaSceneServices::CanPurchaseNow(SKU));
}

void UI_Button_OnlyOneChance::OnClick() {
    if (MetaSceneServices::openOnlyOneChance) MetaSceneServices::openOnlyOneChance();
}

void UI_Button_OnlyOneChance::OnDestroy() {
    // The flag is set only after subscribing, so an icon destroyed before Initialize skips the
    // removal.
    if (_followsPurchases) GameEvents::OnIAPPurchased.Remove(this, &UI_Button_OnlyOneChance::CheckEnable);
    _followsPurchases = false;
    UI_Button::OnDestroy();
}
