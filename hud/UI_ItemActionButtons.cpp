/*
 * Carries out the taps on the bottom bar's buttons. A button that acts on an item keeps it by weak
 * pointer in Set, and the tap looks at the item's state again, since it may have changed or gone
 * in between. Diamond actions pay first and act only when that worked; ad actions act in the
 * callback given to ShowAds, after checking the button and the item once more. Daily ad counts are
 * kept in SimplePrefs, so the bar can read them when a redraw makes it choose its buttons again.
 */
#include "hud/UI_ItemActionButtons.h"

#include <fmt/format.h>

#include "board/input/InputController.h"
#include "board/input/ItemConsumeController.h"
#include "board/input/ItemCustomerQuestController.h"
#include "board/model/Board.h"
#include "board/model/Item.h"
#include "board/model/ItemConsume.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/views/BoardToast.h"
#include "board/views/ItemObject.h"
#include "board/views/ParticleEffects.h"
#include "data/DataManager.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/assets/GameResLoader.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/types/AdsProperty.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/GameBottomRules.h"
#include "hud/ItemCollector.h"
#include "ui/MessageAction.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

// Built from group and value alone, so two items of the same group and level report the same id.
std::string ItemId(const Item& item) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->GetItemNameKr(item.Group(), item.Value()) : std::string();
}

std::string GeneralText(std::string_view key) {
    LocalizationManager* locale = Main::Locale();
    // Without localization the key itself is shown.
    return locale ? locale->Get(LocaleTable::General, key) : std::string(key);
}

void Redraw() {
    // The bar looks up the current selection by itself, so no item has to be passed.
    GameEvents::OnItemSelect.Raise(nullptr);
}

/// Spends the price (0 always succeeds and spends nothing) and reports the use; false when the balance is
/// short (the data manager then offers the shop).
bool PayDia(int64_t price, const char* purpose, const Item& item, bool amount64) {
    DataManager* data = Main::Data();
    // The order keeps a free action independent of the data manager: at price 0 AddDia is not
    // called. For a real price AddDia is both the check and the spending, so nothing may be done
    // for the player before this line.
    if (price > 0 && (!data || !data->AddDia(-price))) return false;
    if (EventManager* events = Main::Event()) {
        sdk::Properties props;
        props["use_purpose"] = purpose;
        if (amount64)
            props["diamond_amount"] = int64_t(price);
        else
            props["diamond_amount"] = int32_t(price);
        CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
        // Read after the spending, so it is the balance that is left.
        props["diamond_balance_after"] = int64_t(currency ? currency->Dia().Value() : 0);
        props["related_item_id"] = ItemId(item);
        events->SendEvent("te_diamond_use", props);
    }
    return true;
}

void PutAdRecord(const char* placement, const std::string& rewardType, int64_t amount) {
    if (EventManager* events = Main::Event())
        events->SetAdProperty(AdsProperty(placement, TimeUtilities::TimeCurrent(), rewardType, amount));
}

void SendItemLock(const Item& item, const char* unlockType) {
    EventManager* events = Main::Event();
    if (!events) return;
    sdk::Properties props = sdk::Properties::object();
    props["item_id"] = ItemId(item);
    props["item_grade"] = item.Value();
    props["unlock_type"] = unlockType;
    events->SendEvent("te_item_lock", props);
}

template <class T> T* Kept(const std::weak_ptr<Item>& item) {
    // The lock ends with this line, so the pointer does not own the item: use it within the tap
    // and do not store it. Null when the item is gone or is not a T.
    return dynamic_cast<T*>(item.lock().get());
}

void SetTextIf(UI_Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

} // namespace

bool UI_ItemActionButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    // Bound only when the base call returns true, which matters because the Set methods call
    // Initialize again for each item.
    SetEvent(this, &UI_ItemActionButton::OnClick);
    return true;
}

void DailyAdCounter::Check() {
    // The period is made once; later calls end here.
    if (_period) return;
    // The callback holds this, so a counter must not be copied or moved once it has been checked.
    _period.emplace(DateLifeCycle::Type::Day, _key, [this] {
        if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set<int32_t>(_key, 0);
    });
    // Covers a day that ended before this object was made. The end date has to move on together
    // with the reset, or the period would still count as expired and wipe the new day's count at
    // the next check.
    if (_period->CheckExpired()) {
        if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set<int32_t>(_key, 0);
        _period->RefreshEndDate();
    }
}

int DailyAdCounter::Count() const {
    SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    return prefs ? prefs->Get<int32_t>(_key, 0) : 0;
}

void DailyAdCounter::Add() {
    // Writes straight to the prefs instead of a field, so the bar, which reads the prefs itself,
    // has the new count at its next redraw.
    if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set<int32_t>(_key, Count() + 1);
}

// Charging a generator.

void UI_ChargeButton::Set(ItemOrigin* item) {
    Initialize();
    // Held weakly, so a button still on show does not keep a removed item alive.
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
}

// Asked at the tap and not in Set, because the battery may have refilled while the button was on
// show.
ItemOrigin* UI_ChargeButton::EmptyGenerator() const {
    ItemOrigin* origin = Kept<ItemOrigin>(_item);
    return origin && !origin->HasBattery() ? origin : nullptr;
}

void UI_ChargeButton::ChargeFull(ItemOrigin* item) {
    // An origin without a battery is left alone, and only the bar is redrawn.
    if (ItemOriginBattery* battery = item->Battery()) battery->ChargeFull();
    Redraw();
}

void UI_ChargeButton_Dia::OnButton() {
    ItemOrigin* origin = EmptyGenerator();
    // The payment stands last in the test: a generator that still has battery ends the tap before
    // any diamonds are spent.
    if (!origin || !PayDia(CHARGE_DIA, "generator_charge", *origin, false)) return;
    ChargeFull(origin);
}

bool UI_ChargeButton_Ad::Initialize() {
    if (!UI_ChargeButton::Initialize()) return false;
    _adCountText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_AdCount");
    // Done before Set writes the label, so a count from an earlier day is neither shown nor held
    // against the player.
    _counter.Check();
    return true;
}

void UI_ChargeButton_Ad::Set(ItemOrigin* item) {
    // Has to come first: it calls the virtual Initialize, which finds the text and checks the
    // counter that the label needs.
    UI_ChargeButton::Set(item);
    SetTextIf(_adCountText, GameBottomRules::AdCountText(AdView()));
}

void UI_ChargeButton_Ad::OnButton() {
    ItemOrigin* origin = EmptyGenerator();
    if (!origin || !CanCharge()) return;
    // The full battery is the reward reported for the ad; 0 when the origin has none.
    const int full = origin->Battery() ? origin->Battery()->FullCount() : 0;
    PutAdRecord(PLACEMENT_KEY, ItemId(*origin), full);
    // Copied because the button may be given another item while the ad runs; the charge belongs to
    // the generator that was tapped.
    std::weak_ptr<Item> kept = _item;
    eng::WeakRef<UI_ChargeButton_Ad> self(this);
    ShowAds([self, kept] {
        UI_ChargeButton_Ad* button = self.Get();
        ItemOrigin* target = Kept<ItemOrigin>(kept);
        // Either can be gone when the ad ends; then nothing is charged and the ad is not counted.
        if (!button || !target) return;
        // Counted before ChargeFull, which redraws the bar: the redraw reads the count.
        button->_counter.Add();
        ChargeFull(target);
    });
}

// Opening a chest.

void UI_UnlockOriginButton::Set(ItemOrigin* item) {
    Initialize();
    _origin = item ? item->weak_from_this() : std::weak_ptr<Item>();
}

// Null for an origin that is not a destroy box, so the unlock taps do nothing on a plain
// generator.
ItemOrigin* UI_UnlockOriginButton::Chest() const {
    ItemOrigin* origin = Kept<ItemOrigin>(_origin);
    return origin && origin->IsDestroyBox() ? origin : nullptr;
}

// Ends the lock at once, whether or not a timer was running. Paying, counting the ad and redrawing
// are left to the callers.
void UI_UnlockOriginButton::OpenNow(ItemOrigin* chest, const char* unlockType) {
    std::shared_ptr<OriginUnlockData> data = chest->UnlockData();
    // A chest whose timer was never started may have no unlock data yet.
    if (!data) data = std::make_shared<OriginUnlockData>();
    data->isLocked = false;
    data->unlockFinishTime = TimeUtilities::TimeMin();
    SendItemLock(*chest, unlockType);
    chest->SetUnlock(data);
}

void UI_UnlockOriginButton::OnButton() {
    ItemOrigin* chest = Chest();
    // A chest already counting down is refused, as a second tap would start its wait over.
    if (!chest || !chest->IsLocked() || chest->IsUnlocking()) return;
    ItemManager* items = Main::Item();
    // One chest unlocks at a time: while any is under way, the tap only shows a message.
    if (items && items->HasUnlockingBox()) {
        BoardToast::ShowMessage("already_unlock_processing", BoardToast::MESSAGE_ORDER);
        return;
    }
    auto data = std::make_shared<OriginUnlockData>();
    // The chest stays locked while it waits; the finish time is what starts the countdown. An
    // unlockDuration of 30 ends half an hour from now, and a chest without Prop gets the present
    // time.
    data->isLocked = true;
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
    // Without an item the price of level 1 is used, so the label still has a number. A tap cannot
    // get that far, since it checks the chest first.
    return GameBottomRules::ChestUnlockCost(origin ? origin->Value() : 1);
}

void UI_UnlockOriginButton_Dia::Set(ItemOrigin* item) {
    // The base has to store the chest first, because the cost is worked out from it.
    UI_UnlockOriginButton::Set(item);
    SetTextIf(_qtyText, std::to_string(GetUnlockCost()));
}

void UI_UnlockOriginButton_Dia::OnButton() {
    ItemOrigin* chest = Chest();
    // Unlike the timed unlock, this accepts a chest whose countdown is running, and does so while
    // another chest unlocks, so diamonds can cut the wait short.
    if (!chest || !chest->IsLocked()) return;
    // Taken once and kept, so the amount spent and the amount reported are the same.
    const int64_t cost = GetUnlockCost();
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
    _adCountText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_AdCount");
    _counter.Check();
    return true;
}

void UI_UnlockOriginButton_Ad::Set(ItemOrigin* item) {
    UI_UnlockOriginButton::Set(item);
    SetTextIf(_adCountText, GameBottomRules::AdCountText(AdView()));
}

void UI_UnlockOriginButton_Ad::OnButton() {
    ItemOrigin* chest = Chest();
    if (!chest || !chest->IsLocked() || !CanUnlock()) return;
    PutAdRecord(PLACEMENT_KEY, ItemId(*chest), 1);
    std::weak_ptr<Item> kept = _origin;
    eng::WeakRef<UI_UnlockOriginButton_Ad> self(this);
    ShowAds([self, kept] {
        UI_UnlockOriginButton_Ad* button = self.Get();
        ItemOrigin* target = Kept<ItemOrigin>(kept);
        // Asked again because the chest may have opened while the ad ran, by its timer for one;
        // then nothing changes and the ad is not counted.
        if (!button || !target || !target->IsDestroyBox() || !target->IsLocked()) return;
        button->OpenNow(target, "unlock_ad");
        // Has to come before Redraw, since the bar picks its buttons by this count.
        button->_counter.Add();
        Redraw();
    });
}

// Bubbles.

void UI_UnlockBubble::Set(Item* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
}

// Null once the bubble is gone, even if the item itself lives on; the bubble taps and the
// countdown rely on this.
Item* UI_UnlockBubble::BubbleItem() const {
    Item* item = _item.lock().get();
    return item && item->IsBubble() ? item : nullptr;
}

void UI_UnlockBubble::Update() {
    Item* item = BubbleItem();
    if (!item || !_leftTimeText) return;
    // Worked out afresh from the finish time on each update instead of counted down, so it cannot
    // drift. The cast drops the fraction: 59.9 seconds are passed on as 59.
    const int64_t left = int64_t(
        TimeUtilities::GetRemainingTimeFromNow(item->Data()->bubbleData->BubbleFinishTime).TotalSeconds());
    _leftTimeText->SetText(GameBottomRules::LeftTime(left));
}

// The last step shared by the diamond and the ad button, which pay or show the ad before they call
// it.
void UI_UnlockBubble::OnButton() {
    Item* item = BubbleItem();
    if (!item) return;
    // Comes before Redraw, so the bar no longer sees a bubble and offers the buttons of the item
    // itself.
    item->SetBubble(nullptr);
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::UnLockBubble);
    // An item without a view is still freed; only the burst is left out.
    if (ItemObject* view = item->GetItemObject())
        ParticleEffects::Spawn("BubbleExplosion", view->GetTransform().Position());
    Redraw();
    GameEvents::OnSetItem.Raise();
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) log->Action(GameActionType::UNLOCK_BUBBLE, "", 1);
}

bool UI_UnlockBubble_Dia::Initialize() {
    if (!UI_UnlockBubble::Initialize()) return false;
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Qty");
    _leftTimeText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_LeftTime");
    return true;
}

int64_t UI_UnlockBubble_Dia::GetBubbleCost() const {
    // Free mode goes before the item's level, so the label and the payment both see 0.
    if (_isFreeMode) return 0;
    Item* item = _item.lock().get();
    return GameBottomRules::BubbleCost(item ? item->Value() : 1);
}

void UI_UnlockBubble_Dia::RefreshQty() {
    const int64_t cost = GetBubbleCost();
    SetTextIf(_qtyText, cost <= 0 ? GeneralText("btn_free") : std::to_string(cost));
}

void UI_UnlockBubble_Dia::Set(Item* item) {
    UI_UnlockBubble::Set(item);
    // Free mode does not outlast a selection: this clears it, so SetFree has to be called after
    // Set.
    _isFreeMode = false;
    RefreshQty();
}

void UI_UnlockBubble_Dia::SetFree() {
    Initialize();
    _isFreeMode = true;
    RefreshQty();
}

void UI_UnlockBubble_Dia::OnButton() {
    Item* item = BubbleItem();
    // In free mode the cost is 0, and PayDia succeeds without spending but still reports the use
    // with amount 0. The bubble is checked first, so one that has already ended costs nothing.
    if (!item || !PayDia(GetBubbleCost(), "unlock_bubble", *item, true)) return;
    // One successful tap uses the free mode up; after a failed payment the button stays as it was.
    _isFreeMode = false;
    UI_UnlockBubble::OnButton();
}

bool UI_UnlockBubble_Ad::Initialize() {
    if (!UI_UnlockBubble::Initialize()) return false;
    _leftTimeText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_LeftTime");
    return true;
}

void UI_UnlockBubble_Ad::OnButton() {
    Item* item = BubbleItem();
    if (!item) return;
    PutAdRecord(PLACEMENT_KEY, ItemId(*item), 1);
    // Only the button is held here, because the base OnButton looks for the bubble again and does
    // nothing if it ended during the ad.
    eng::WeakRef<UI_UnlockBubble_Ad> self(this);
    ShowAds([self] {
        // Called by its qualified name: the virtual call would come back to this method and show
        // another ad.
        if (UI_UnlockBubble_Ad* button = self.Get()) button->UI_UnlockBubble::OnButton();
    });
}

// Frozen items.

bool UI_UnfreezeButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Qty");
    return true;
}

int64_t UI_UnfreezeButton::GetDiaQty() const {
    Item* item = _item.lock().get();
    // Falls back to level 1 when the item is gone, which only matters for the label, since the tap
    // checks the item first.
    return GameBottomRules::UnfreezeCost(item ? item->Value() : 1);
}

void UI_UnfreezeButton::Set(ItemNormal* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    // Comes after _item is set, as the cost is read from it.
    SetTextIf(_qtyText, std::to_string(GetDiaQty()));
}

void UI_UnfreezeButton::OnButton() {
    ItemNormal* item = Kept<ItemNormal>(_item);
    // The frozen test stands before the payment, so tapping an item that has already thawed costs
    // nothing.
    if (!item || !item->IsFrozen() || !PayDia(GetDiaQty(), "web_clean", *item, false)) return;
    item->UnFrozen();
    Redraw();
}

// Discarding a bubble.

void UI_RemoveBubbleButton::Set(Item* item) {
    Initialize();
    if (item && item->IsBubble()) _item = item->weak_from_this();
}

// Nothing is spent here. The popup asks first, and OnConfirm does the work.
void UI_RemoveBubbleButton::OnButton() {
    Item* item = _item.lock().get();
    if (!item || !item->IsBubble()) return;
    UIManager* ui = Main::UI();
    UI_MessagePopup* popup = ui ? ui->OpenPopup<UI_MessagePopup>() : nullptr;
    // Without a popup the discard is dropped, not carried out unasked.
    if (!popup) {
        eng::Log::Warning("[UI_RemoveBubbleButton] no message popup to confirm the discard");
        return;
    }
    // The popup can outlive the button, so its two answers reach it through a weak reference.
    eng::WeakRef<UI_RemoveBubbleButton> self(this);
    popup->Set(MessageAction(
        GeneralText("des_bubble_discard"),
        [self] {
            if (UI_RemoveBubbleButton* button = self.Get()) button->OnConfirm();
        },
        [self] {
            if (UI_RemoveBubbleButton* button = self.Get()) button->OnCancel();
        }));
}

void UI_RemoveBubbleButton::OnConfirm() {
    Item* item = _item.lock().get();
    // Checked again, as the bubble may have ended while the popup was open; then nothing is
    // charged.
    if (!item || !item->IsBubble()) return;
    if (!PayDia(GameBottomRules::REMOVE_BUBBLE_DIA, "remove_bubble", *item, false)) return;
    // Works on a copy, so the bubble's other data carries over and only the finish time changes.
    auto data = std::make_shared<BubbleData>(*item->Data()->bubbleData);
    // The bubble is ended by letting its time run out now. Passing null to SetBubble, as the
    // unlock does, would free the item instead of discarding it.
    data->BubbleFinishTime = TimeUtilities::TimeCurrent();
    item->SetBubble(data);
}

// Selling and taking back.

bool UI_SellButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "qty");
    return true;
}

void UI_SellButton::Set(Item* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    SetTextIf(_qtyText, std::to_string(item && item->Prop() ? item->Prop()->reward : 0));
}

void UI_SellButton::OnDisable() {
    // A hidden button forgets its item, so it has to be given one again each time it is shown.
    _item.reset();
    UI_ItemActionButton::OnDisable();
}

void UI_SellButton::OnButton() {
    // Locked for the whole method, unlike in the other taps, so the item stays alive for the event
    // below even if the return state takes it off the board.
    std::shared_ptr<Item> item = _item.lock();
    // An item with a reward of 0 or less cannot be sold, and while a sold item can still be taken
    // back no second sale goes through.
    if (!item || !item->Prop() || item->Prop()->reward <= 0 || InputController::ReturnObject()) return;
    const int reward = item->Prop()->reward;
    if (DataManager* data = Main::Data()) data->AddGold(reward);
    if (ItemObject* view = item->GetItemObject())
        ItemCollector::Collect(RewardItem(RewardType::Gold, "", reward), view->GetTransform().Position(),
                               true);
    // Opens the way back: the return button works as long as InputController holds a return
    // object.
    InputController::SetReturnState(true);
    if (EventManager* events = Main::Event()) {
        sdk::Properties props;
        props["item_id"] = ItemId(*item);
        props["item_grade"] = item->Value();
        LocalizationManager* locale = Main::Locale();
        props["item_category"] = locale ? locale->GetItemGroupKr(item->Group()) : std::string();
        props["sell_price_gold"] = reward;
        Board* board = item->GetBoard();
        props["board_slot_remaining"] = board ? board->GetEmptyCellCount() : 0;
        events->SendEvent("te_item_sell", props);
    }
}

void UI_ReturnButton::OnButton() {
    // Holds no item of its own; InputController knows which one to bring back, and without one the
    // tap does nothing.
    if (InputController::ReturnObject()) InputController::SetReturnState(false);
}

// Collecting and handing in.

bool UI_GetConsumableButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _iconImage = Extensions::FindChild<UI_Image>(GetGameObject(), "image_Icon");
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Qty");
    return true;
}

void UI_GetConsumableButton::Set(ItemConsume* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    // Null has already cleared the kept item above; the icon and the amount need a real one.
    if (!item) return;
    if (_iconImage) _iconImage->SetSprite(GameResLoader::Item(item->RewardKind(), ""));
    SetTextIf(_qtyText, fmt::format("{}", item->Prop() ? item->Prop()->reward : 0));
}

void UI_GetConsumableButton::OnButton() {
    Item* item = _item.lock().get();
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    // The reward is given by the item's controller, reached through its view. An item without a
    // view, or with another kind of controller, makes the tap do nothing.
    if (auto* controller = view ? dynamic_cast<ItemConsumeController*>(view->Controller()) : nullptr)
        controller->GetReward();
}

bool UI_GetCustomerQuestButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _iconImage = Extensions::FindChild<UI_Image>(GetGameObject(), "image_Icon");
    return true;
}

void UI_GetCustomerQuestButton::Set(ItemCustomerQuest* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    // A null item clears the kept one and leaves the old icon in place.
    if (item && _iconImage) _iconImage->SetSprite(GameResLoader::BoardItem(item->Group(), item->Value()));
}

void UI_GetCustomerQuestButton::OnButton() {
    Item* item = _item.lock().get();
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    // Goes the same way as the consumable button; the cast of the controller, not the item's
    // class, decides whether the tap counts.
    if (auto* controller = view ? dynamic_cast<ItemCustomerQuestController*>(view->Controller()) : nullptr)
        controller->GetReward();
}
