/*
 * Unlocks a chest in one of three ways. The free button stores a finish time and keeps the chest
 * marked locked, while the diamond and ad buttons end in OpenNow, which clears the lock at once
 * and reports how. The chest is held weakly and checked through Chest() at each tap, so an item
 * that is gone or is no longer a box is ignored. The ad path repeats these checks when the ad
 * ends, and only then counts the view.
 */
#include "hud/UI_UnlockOriginButtons.h"

#include "board/model/ItemManager.h"
#include "board/model/ItemOrigin.h"
#include "board/views/BoardToast.h"
#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/GameBottomRules.h"
#include "ui/UI_Text.h"

namespace {

void SendItemLock(const std::string& itemId, const Item& item, const char* unlockType) {
    EventManager* events = Main::Event();
    if (!events) return;
    sdk::Properties props = sdk::Properties::object();
    props["item_id"] = itemId;
    props["item_grade"] = item.Value();
    props["unlock_type"] = unlockType;
    events->SendEvent("te_item_lock", props);
}

} // namespace

void UI_UnlockOriginButton::Set(ItemOrigin* item) {
    Initialize();
    _origin = item ? item->weak_from_this() : std::weak_ptr<Item>();
}

ItemOrigin* UI_UnlockOriginButton::Chest() const {
    ItemOrigin* origin = Kept<ItemOrigin>(_origin);
    return origin && origin->IsDestroyBox() ? origin : nullptr;
}

void UI_UnlockOriginButton::OpenNow(ItemOrigin* chest, const char* unlockType) {
    std::shared_ptr<OriginUnlockData> data = chest->UnlockData();
    // A chest without unlock data gets a fresh record to mark as open.
    if (!data) data = std::make_shared<OriginUnlockData>();
    data->isLocked = false;
    // The earliest time leaves no pending finish from a timer that was running.
    data->unlockFinishTime = TimeUtilities::TimeMin();
    SendItemLock(ItemId(*chest), *chest, unlockType);
    chest->SetUnlock(data);
}

void UI_UnlockOriginButton::OnButton() {
    ItemOrigin* chest = Chest();
    if (!chest || !chest->IsLocked() || chest->IsUnlocking()) return;
    ItemManager* items = Main::Item();
    if (items && items->HasUnlockingBox()) {
        BoardToast::ShowMessage("already_unlock_processing", BoardToast::MESSAGE_ORDER);
        return;
    }
    auto data = std::make_shared<OriginUnlockData>();
    data->isLocked = true;
    // A duration of 30 gives a finish time 30 minutes from now; without a table row it is 0, so
    // the finish time is now.
    const int minutes = chest->Prop() ? chest->Prop()->unlockDuration : 0;
    data->unlockFinishTime = TimeUtilities::GetFutureTimeFromNow(0, minutes, 0);
    chest->SetUnlock(data);
    Redraw();
}

bool UI_UnlockOriginButton_Dia::Initialize() {
    if (!UI_UnlockOriginButton::Initialize()) return false;
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Qty");
    return true;
}

int64_t UI_UnlockOriginButton_Dia::GetUnlockCost() const {
    ItemOrigin* origin = Kept<ItemOrigin>(_origin);
    return GameBottomRules::ChestUnlockCost(origin ? origin->Value() : 1);
}

void UI_UnlockOriginButton_Dia::Set(ItemOrigin* item) {
    UI_UnlockOriginButton::Set(item);
    SetTextIf(_qtyText, std::to_string(GetUnlockCost()));
}

void UI_UnlockOriginButton_Dia::OnButton() {
    ItemOrigin* chest = Chest();
    // Unlike the free button, this doesn't test IsUnlocking, so diamonds can also cut short a
    // running timer.
    if (!chest || !chest->IsLocked()) return;
    const int64_t cost = GetUnlockCost();
    // AddDia takes the price as a negative amount, so 5 becomes -5, and a refusal stops the
    // unlock. A price of 0 skips the wallet entirely.
    if (cost > 0 && (!Main::Data() || !Main::Data()->AddDia(-cost))) return;
    OpenNow(chest, "unlock_dia");
    // Already paid: the use is reported after the unlock, with the price it cost.
    if (EventManager* events = Main::Event()) {
        sdk::Properties props;
        props["use_purpose"] = "unlock_box";
        props["diamond_amount"] = int64_t(cost);
        CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
        props["diamond_balance_after"] = int64_t(currency ? currency->Dia().Value() : 0);
        props["related_item_id"] = ItemId(*chest);
        events->SendEvent("te_diamond_use", props);
    }
    Redraw();
}

bool UI_UnlockOriginButton_Ad::Initialize() {
    if (!UI_UnlockOriginButton::Initialize()) return false;
    _counter.Bind(GetGameObject());
    return true;
}

void UI_UnlockOriginButton_Ad::Set(ItemOrigin* item) {
    UI_UnlockOriginButton::Set(item);
    _counter.ShowCount();
}

void UI_UnlockOriginButton_Ad::OnButton() {
    ItemOrigin* chest = Chest();
    // CanUnlock allows counts below 3: a count of 2 still starts an ad, a count of 3 doesn't.
    if (!chest || !chest->IsLocked() || !CanUnlock()) return;
    PutAdRecord(PLACEMENT_KEY, ItemId(*chest), 1);
    // Set may point the button at another chest while the ad runs, so the callback keeps the chest
    // this tap was for.
    std::weak_ptr<Item> kept = _origin;
    eng::WeakRef<UI_UnlockOriginButton_Ad> self(this);
    ShowAds([self, kept] {
        UI_UnlockOriginButton_Ad* button = self.Get();
        ItemOrigin* target = Kept<ItemOrigin>(kept);
        if (!button || !target || !target->IsDestroyBox() || !target->IsLocked()) return;
        button->OpenNow(target, "unlock_ad");
        // Counted only here, so an ad that doesn't reach this callback, or that finds the chest
        // gone, uses up none of the allowance.
        button->_counter.Add();
        Redraw();
    });
}
