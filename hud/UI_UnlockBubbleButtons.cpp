/*
 * Opens or discards the bubble around a board item. The diamond and ad buttons differ in what must
 * happen first, then both go through UI_UnlockBubble::OnButton, which clears the bubble, plays the
 * effects and raises the event. The discard button asks in a popup, takes its price on
 * confirmation and ends the bubble's timer instead of clearing the bubble. The item is held
 * weakly, so a tap looks it up again and does nothing if it is gone or no longer a bubble.
 */
#include "hud/UI_UnlockBubbleButtons.h"

#include "board/model/Item.h"
#include "board/views/ItemObject.h"
#include "board/views/ParticleEffects.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/GameBottomRules.h"
#include "ui/MessageAction.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

void UI_UnlockBubble::Set(Item* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
}

Item* UI_UnlockBubble::BubbleItem() const {
    Item* item = _item.lock().get();
    return item && item->IsBubble() ? item : nullptr;
}

void UI_UnlockBubble::Update() {
    Item* item = BubbleItem();
    if (!item || !_leftTimeText) return;
    // The cast drops the fraction, so 59.9 seconds left is shown as 59.
    const int64_t left = int64_t(
        TimeUtilities::GetRemainingTimeFromNow(item->Data()->bubbleData->BubbleFinishTime).TotalSeconds());
    _leftTimeText->SetText(GameBottomRules::LeftTime(left));
}

void UI_UnlockBubble::OnButton() {
    Item* item = BubbleItem();
    if (!item) return;
    // The bubble goes first, so the redraw and the event's listeners below see an ordinary item.
    item->SetBubble(nullptr);
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::UnLockBubble);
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
    if (_isFreeMode) return 0;
    Item* item = _item.lock().get();
    return GameBottomRules::BubbleCost(item ? item->Value() : 1);
}

void UI_UnlockBubble_Dia::RefreshQty() {
    const int64_t cost = GetBubbleCost();
    // A price of 0 shows the free text; a price of 5 shows 5.
    SetTextIf(_qtyText, cost <= 0 ? GeneralText("btn_free") : std::to_string(cost));
}

void UI_UnlockBubble_Dia::Set(Item* item) {
    UI_UnlockBubble::Set(item);
    // Ends free mode left from an earlier item. This must precede RefreshQty, which prices by the
    // flag.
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
    // Free mode ends only after the payment succeeds, so a refused tap keeps its price.
    if (!item || !PayDia(GetBubbleCost(), "unlock_bubble", *item, true)) return;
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
    eng::WeakRef<UI_UnlockBubble_Ad> self(this);
    ShowAds([self] {
        // The qualified call skips the override, which would start another ad. The base looks the
        // item up again, so a bubble that ended during the ad is left alone.
        if (UI_UnlockBubble_Ad* button = self.Get()) button->UI_UnlockBubble::OnButton();
    });
}

// Discarding a bubble.

void UI_RemoveBubbleButton::Set(Item* item) {
    Initialize();
    if (item && item->IsBubble()) _item = item->weak_from_this();
}

void UI_RemoveBubbleButton::OnButton() {
    Item* item = _item.lock().get();
    if (!item || !item->IsBubble()) return;
    UIManager* ui = Main::UI();
    UI_MessagePopup* popup = ui ? ui->OpenPopup<UI_MessagePopup>() : nullptr;
    if (!popup) {
        eng::Log::Warning("[UI_RemoveBubbleButton] no message popup to confirm the discard");
        return;
    }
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
    // The bubble may have ended while the popup was open; checking before the payment avoids
    // charging for it.
    if (!item || !item->IsBubble()) return;
    if (!PayDia(GameBottomRules::REMOVE_BUBBLE_DIA, "remove_bubble", *item, false)) return;
    // Works on a copy, so the old data stays as it was until SetBubble hands over the new one. A
    // finish time of now leaves no time to run; the item itself isn't removed here.
    auto data = std::make_shared<BubbleData>(*item->Data()->bubbleData);
    data->BubbleFinishTime = TimeUtilities::TimeCurrent();
    item->SetBubble(data);
}
