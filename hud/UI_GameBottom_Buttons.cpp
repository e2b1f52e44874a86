/*
 * Matches the bar to one selected item: facts about the item and the board go into
 * GameBottomRules::Choose, and the buttons it names are handed the item and switched on. The typed
 * Set methods all take this one path through FactsOf and Show. Show only ever switches button
 * holders on, so DisposeAll has to run between two items, or the earlier item's buttons stay up. A
 * button that was not found under the set stays null and is passed over.
 */
#include "hud/UI_GameBottom_Buttons.h"

#include "board/input/InputController.h"
#include "board/model/Item.h"
#include "board/model/ItemConsume.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/model/ItemMagicTool.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/Styles.h"
#include "hud/UI_ChargeButtons.h"
#include "hud/UI_CollectButtons.h"
#include "hud/UI_SellButtons.h"
#include "hud/UI_UnfreezeButton.h"
#include "hud/UI_UnlockBubbleButtons.h"
#include "hud/UI_UnlockOriginButtons.h"

namespace {

/// A button's parent object, or the button itself when it sits right under the set.
eng::GameObject* HolderOf(const eng::Component* button, const eng::GameObject* set) {
    if (!button) return nullptr;
    eng::GameObject* go = button->GetGameObject();
    // The test against the set matters: without it a button placed directly under the set would
    // give the set itself, and hiding that one button would hide the whole row.
    return go && go->Parent() && go->Parent() != set ? go->Parent() : go;
}

// Reads the stored number as it is and does not ask whether its day has run out; the ad buttons do
// that in their own Initialize. Without prefs the count is 0.
int AdCount(const char* key) {
    SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    return prefs ? prefs->Get<int32_t>(key, 0) : 0;
}

} // namespace

bool UI_GameBottom_Buttons::Initialize() {
    // The lookups run only when the base call returns true. DisposeAll calls this on every run and
    // does not read the result.
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _space = Extensions::FindChild(go, "space");
    _sellButton = Extensions::FindChild<UI_SellButton>(go, "button_Sell");
    _returnButton = Extensions::FindChild<UI_ReturnButton>(go, "button_Return");
    _unlockButton = Extensions::FindChild<UI_UnlockOriginButton>(go, "button_Unlock");
    _unlockDiaButton = Extensions::FindChild<UI_UnlockOriginButton_Dia>(go, "button_UnlockDia");
    _unlockAdButton = Extensions::FindChild<UI_UnlockOriginButton_Ad>(go, "button_UnlockAd");
    _chargeDiaButton = Extensions::FindChild<UI_ChargeButton_Dia>(go, "button_ChargeDia");
    _chargeAdButton = Extensions::FindChild<UI_ChargeButton_Ad>(go, "button_ChargeAd");
    _unfreezeButton = Extensions::FindChild<UI_UnfreezeButton>(go, "button_Unfreeze");
    _removeBubbleButton = Extensions::FindChild<UI_RemoveBubbleButton>(go, "button_RemoveBubble");
    _unlockBubbleButton = Extensions::FindChild<UI_UnlockBubble_Dia>(go, "button_UnlockBubble");
    _unlockBubbleAdButton = Extensions::FindChild<UI_UnlockBubble_Ad>(go, "button_UnlockBubbleAd");
    _getConsumableButtonButton = Extensions::FindChild<UI_GetConsumableButton>(go, "button_GetConsumable");
    _getCustomerButtonButton =
        Extensions::FindChild<UI_GetCustomerQuestButton>(go, "button_GetCustomerQuest");
    // Holds whatever UI_Button sits under the set, not just those looked up by name above, so
    // DisposeAll also hides a button that has no field here.
    _allButtons = go->GetComponentsInChildren<UI_Button>(true);
    // The daily ad counters are checked when their buttons are first set up, before the bar reads them.
    for (UI_Button* button : _allButtons)
        button->Initialize();
    return true;
}

BottomItemFacts UI_GameBottom_Buttons::FactsOf(Item& item) {
    BottomItemFacts f;
    // The first cast that fits decides the kind; an item that is none of the five classes keeps
    // the default kind of BottomItemFacts.
    if (dynamic_cast<ItemNormal*>(&item))
        f.kind = BottomItemKind::Normal;
    else if (dynamic_cast<ItemOrigin*>(&item))
        f.kind = BottomItemKind::Origin;
    else if (dynamic_cast<ItemMagicTool*>(&item))
        f.kind = BottomItemKind::MagicTool;
    else if (dynamic_cast<ItemConsume*>(&item))
        f.kind = BottomItemKind::Consume;
    else if (dynamic_cast<ItemCustomerQuest*>(&item))
        f.kind = BottomItemKind::CustomerQuest;
    f.level = item.Value();
    f.bubble = item.IsBubble();
    // Relies on IsBubble() being true only for an item whose Data() and bubbleData are both set.
    if (f.bubble) f.bubbleType = item.Data()->bubbleData->bubbleType;
    f.frozen = item.Data() && item.Data()->state == ItemState::Frozen;
    // A fact about the board, not about this item: while a return object is held, the sell button
    // refuses a tap and the return button accepts one.
    f.returnWaiting = InputController::ReturnObject() != nullptr;
    f.reward = item.Prop() ? item.Prop()->reward : 0;
    f.highest = item.IsHighest();
    // These facts are filled for an ItemOrigin alone; for the other kinds they keep their
    // defaults.
    if (auto* origin = dynamic_cast<ItemOrigin*>(&item)) {
        f.locked = origin->IsLocked();
        f.unlocking = origin->IsUnlocking();
        ItemManager* items = Main::Item();
        // Covers the whole board, so it can be true because of another chest. The timed unlock
        // makes the same test when tapped.
        f.anyUnlocking = items && items->HasUnlockingBox();
        // One non-empty list is enough: an origin with spawn items but no spawn groups still
        // counts as able to spawn.
        f.canSpawn =
            origin->Prop() && (!origin->Prop()->spawnGroupIds.empty() || !origin->Prop()->spawnItems.empty());
        f.hasBattery = origin->HasBattery();
        f.chestAdCount = AdCount(UI_UnlockOriginButton_Ad::KEY);
        f.chargeAdCount = AdCount(UI_ChargeButton_Ad::KEY);
    }
    return f;
}

eng::GameObject* UI_GameBottom_Buttons::Holder(BottomButton button) const {
    // There is no default case on purpose of the null below: a new BottomButton needs its own case
    // here, or Show hands it the item but never switches it on.
    switch (button) {
    case BottomButton::Sell:
        return HolderOf(_sellButton, GetGameObject());
    case BottomButton::Return:
        return HolderOf(_returnButton, GetGameObject());
    case BottomButton::Unlock:
        return HolderOf(_unlockButton, GetGameObject());
    case BottomButton::UnlockDia:
        return HolderOf(_unlockDiaButton, GetGameObject());
    case BottomButton::UnlockAd:
        return HolderOf(_unlockAdButton, GetGameObject());
    case BottomButton::ChargeDia:
        return HolderOf(_chargeDiaButton, GetGameObject());
    case BottomButton::ChargeAd:
        return HolderOf(_chargeAdButton, GetGameObject());
    case BottomButton::Unfreeze:
        return HolderOf(_unfreezeButton, GetGameObject());
    case BottomButton::RemoveBubble:
        return HolderOf(_removeBubbleButton, GetGameObject());
    case BottomButton::UnlockBubble:
        return HolderOf(_unlockBubbleButton, GetGameObject());
    case BottomButton::UnlockBubbleAd:
        return HolderOf(_unlockBubbleAdButton, GetGameObject());
    case BottomButton::GetConsumable:
        return HolderOf(_getConsumableButtonButton, GetGameObject());
    case BottomButton::GetCustomerQuest:
        return HolderOf(_getCustomerButtonButton, GetGameObject());
    }
    return nullptr;
}

bool UI_GameBottom_Buttons::SpaceShown() const {
    // Asks for the spacer's own flag, the one Show and DisposeAll set, not whether its parents are
    // active too. Without a spacer the answer is false.
    return _space && _space->ActiveSelf();
}

void UI_GameBottom_Buttons::Show(Item& item, const BottomChoice& choice) {
    // Null for anything but an ItemOrigin. The chest and charge buttons accept null and then hold
    // no item, so a tap on them does nothing.
    auto* origin = dynamic_cast<ItemOrigin*>(&item);
    for (BottomButton b : choice.buttons) {
        switch (b) {
        case BottomButton::Sell:
            if (_sellButton) _sellButton->Set(&item);
            break;
        case BottomButton::Unlock:
        case BottomButton::UnlockDia:
        case BottomButton::UnlockAd:
            // A chest's buttons are all handed the chest, shown or not.
            if (_unlockButton) _unlockButton->Set(origin);
            // When two chest buttons are chosen, say Unlock and UnlockDia, these calls run twice
            // with the same chest, which only repeats the same assignments and labels.
            if (_unlockDiaButton) _unlockDiaButton->Set(origin);
            if (_unlockAdButton) _unlockAdButton->Set(origin);
            break;
        case BottomButton::ChargeDia:
        case BottomButton::ChargeAd:
            if (_chargeDiaButton) _chargeDiaButton->Set(origin);
            if (_chargeAdButton) _chargeAdButton->Set(origin);
            break;
        case BottomButton::Unfreeze:
            // An item that is not an ItemNormal arrives as null, which clears the button's item.
            if (_unfreezeButton) _unfreezeButton->Set(dynamic_cast<ItemNormal*>(&item));
            break;
        case BottomButton::RemoveBubble:
            if (_removeBubbleButton) _removeBubbleButton->Set(&item);
            break;
        case BottomButton::UnlockBubble:
            if (_unlockBubbleButton) _unlockBubbleButton->Set(&item);
            break;
        case BottomButton::UnlockBubbleAd:
            if (_unlockBubbleAdButton) _unlockBubbleAdButton->Set(&item);
            break;
        case BottomButton::GetConsumable:
            if (_getConsumableButtonButton)
                _getConsumableButtonButton->Set(dynamic_cast<ItemConsume*>(&item));
            break;
        case BottomButton::GetCustomerQuest:
            if (_getCustomerButtonButton)
                _getCustomerButtonButton->Set(dynamic_cast<ItemCustomerQuest*>(&item));
            break;
        // Takes no item: its tap works on the return object that InputController holds.
        case BottomButton::Return:
            break;
        }
        // Comes after the Set calls, so a button already shows this item's labels when it appears.
        // Only the chosen button is switched on here; a chest button that was merely handed the
        // chest stays hidden.
        if (eng::GameObject* holder = Holder(b)) holder->SetActive(true);
    }
    // Runs on each call, chest or not, so a grey left by an earlier item goes back to white.
    if (_unlockButton)
        _unlockButton->SetColor(choice.unlockGrey ? Styles::BUTTONCOLOR_DISABLED : eng::Color{1, 1, 1, 1});
    // Set both ways, unlike the holders, because the choice says outright whether the spacer
    // belongs.
    if (_space) _space->SetActive(choice.space);
}

void UI_GameBottom_Buttons::SetNormal(ItemNormal* item) {
    // A null item changes nothing, and what is on show stays; hiding is left to DisposeAll.
    if (item) Show(*item, GameBottomRules::Choose(FactsOf(*item)));
}

// Takes a plain Item because being a bubble is a state of Item and not a kind of its own; FactsOf
// still works out the kind behind it.
void UI_GameBottom_Buttons::SetBubble(Item* item) {
    if (item) Show(*item, GameBottomRules::Choose(FactsOf(*item)));
}

void UI_GameBottom_Buttons::SetOrigin(ItemOrigin* item) {
    if (item) Show(*item, GameBottomRules::Choose(FactsOf(*item)));
}

void UI_GameBottom_Buttons::SetMagicTool(ItemMagicTool* item) {
    if (item) Show(*item, GameBottomRules::Choose(FactsOf(*item)));
}

void UI_GameBottom_Buttons::SetConsumable(ItemConsume* item) {
    if (item) Show(*item, GameBottomRules::Choose(FactsOf(*item)));
}

void UI_GameBottom_Buttons::SetCustomerQuest(ItemCustomerQuest* item) {
    if (item) Show(*item, GameBottomRules::Choose(FactsOf(*item)));
}

void UI_GameBottom_Buttons::DisposeAll() {
    // Until Initialize has run, the button list is empty and the spacer null, and nothing would be
    // hidden.
    Initialize();
    // Finds the holder by the same rule as Show, so what one switches on the other switches off.
    // Hiding also makes the sell button drop its item in OnDisable, so this belongs before handing
    // over a new item, not after it.
    for (UI_Button* button : _allButtons)
        if (eng::GameObject* holder = HolderOf(button, GetGameObject())) holder->SetActive(false);
    if (_space) _space->SetActive(false);
}
