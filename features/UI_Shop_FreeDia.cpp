/*
 * Pays out free diamonds for watched ads, with a daily cap and a pause between rewards. The count
 * and the end of the pause live in saved storage, and Set first clears them if the day has run
 * out, then redraws from them. UpdateUI copies both into fields so that the per-frame countdown
 * need not read storage. When the pause ends, the countdown clears it and goes through Set again,
 * which brings the button back.
 */
#include "features/UI_Shop_FreeDia.h"

#include <charconv>
#include <string>

#include "data/DataManager.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/core/GameObject.h"
#include "features/RewardOrigin.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "frame/types/AdsProperty.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/ItemCollector.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

int UI_Shop_FreeDia::ReceiveCount() {
    const SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    return prefs ? prefs->Get<int32_t>(COUNT_KEY, 0) : 0;
}

void UI_Shop_FreeDia::SetReceiveCount(int count) {
    if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set<int32_t>(COUNT_KEY, count);
}

// The whole text must be one positive number: "600" gives 600, while "600x", "-5" and a number too
// large for 64 bits all give 0.
int64_t UI_Shop_FreeDia::ReceiveFinishTimeTick() {
    const std::string text = eng::KeyValueStore::GetString(RECEIVE_TIME_KEY, "0");
    int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // A damaged entry counts as no wait.
    return error == std::errc() && end == text.data() + text.size() && ticks > 0 ? ticks : 0;
}

// Saved at once, so a pause just started is not left waiting for some later save.
void UI_Shop_FreeDia::SetReceiveFinishTimeTick(int64_t ticks) {
    eng::KeyValueStore::SetString(RECEIVE_TIME_KEY, std::to_string(ticks));
    (void)eng::KeyValueStore::Save();
}

bool UI_Shop_FreeDia::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _freeDiaQtyText = Extensions::FindChild<UI_Text>(go, "text_FreeDiaQty");
    _adCountText = Extensions::FindChild<UI_Text>(go, "text_AdCount");
    _adProgressImage = Extensions::FindChild<UI_Image>(go, "image_AdProgress");
    _rewardButton = Extensions::FindChild<UI_Button>(go, "btn_freedia_ad");
    _remainTimeText = Extensions::FindChild<UI_Text>(go, "text_RemainTime");
    if (eng::GameObject* found = Extensions::FindChild(go, "RemainTime"))
        _remainTime = &found->GetTransform();
    if (_rewardButton) _rewardButton->SetEvent(this, &UI_Shop_FreeDia::OnClickReward);
    return true;
}

void UI_Shop_FreeDia::Set() {
    Initialize();
    UpdateDLC();
    UpdateUI();
}

// The life cycle is created on first use and kept, because the countdown also asks it for the time
// left in the day. The new end date is set only after both values are cleared; without it the next
// call would find the day expired again and wipe the new count.
void UI_Shop_FreeDia::UpdateDLC() {
    if (!_dlc) _dlc = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, KEY);
    if (!_dlc->CheckExpired()) return;
    SetReceiveCount(0);
    SetReceiveFinishTimeTick(0);
    _dlc->RefreshEndDate();
}

void UI_Shop_FreeDia::UpdateUI() {
    _count = ReceiveCount();
    _finishTicks = ReceiveFinishTimeTick();
    const int count = _count;
    if (_freeDiaQtyText) _freeDiaQtyText->SetText(std::to_string(FREE_DIA_QTY));
    if (_adCountText) _adCountText->SetText(fmt::format("{0} / {1}", count, MAX_FREE_AD_COUNT));
    // Both sides are cast because integer division would give 0 for every count below the cap; 3
    // ads of 5 fill 0.6 of the bar.
    if (_adProgressImage) _adProgressImage->SetFill(float(count) / float(MAX_FREE_AD_COUNT));
    // Any nonzero finish time blocks, even one already past, so the button returns only after the
    // stored value has been cleared.
    const bool blocked = _finishTicks != 0 || count >= MAX_FREE_AD_COUNT;
    if (_rewardButton) {
        _rewardButton->SetActive(!blocked, true);
        _rewardButton->GetGameObject()->SetActive(!blocked);
    }
    if (_remainTime) _remainTime->GetGameObject()->SetActive(blocked);
    // Only the daily cap writes its text here; the short pause gets its text from the next
    // UpdateRemainTime.
    if (blocked && count >= MAX_FREE_AD_COUNT && _remainTimeText && _dlc)
        _remainTimeText->SetText(TimeUtilities::ToHourMinSec(_dlc->RemainDate()));
}

// Runs each frame but works only while the button is hidden. The cap is tested before the pause,
// so after the fifth ad the text counts down to the end of the day and not the one-minute pause.
void UI_Shop_FreeDia::UpdateRemainTime() {
    if (!_remainTimeText || !_rewardButton || _rewardButton->GetGameObject()->ActiveSelf()) return;
    if (_count >= MAX_FREE_AD_COUNT) {
        if (_dlc) _remainTimeText->SetText(TimeUtilities::ToHourMinSec(_dlc->RemainDate()));
        return;
    }
    if (_finishTicks == 0) return;
    const TimeSpan left(_finishTicks - eng::UtcClock::NowTicks());
    // Exactly zero still counts as waiting and is shown; the pause ends on the first frame with a
    // negative remainder.
    if (left.Ticks >= 0) {
        _remainTimeText->SetText(TimeUtilities::ToMinSec(left));
        return;
    }
    // Must come before Set, which rereads the stored value and would otherwise block the button
    // again.
    SetReceiveFinishTimeTick(0);
    Set();
}

void UI_Shop_FreeDia::OnClickReward() {
    if (!_rewardButton || !_rewardButton->ComponentButton() ||
        !_rewardButton->ComponentButton()->IsInteractable())
        return;
    if (EventManager* events = Main::Event())
        events->SetAdProperty(AdsProperty(KEY, TimeUtilities::TimeCurrent(), "Dia", FREE_DIA_QTY));
    // The block may be destroyed while the ad plays, so the callback holds a weak reference. The
    // saving functions are static, which lets the reward and its bookkeeping go through without a
    // block.
    eng::WeakRef<UI_Shop_FreeDia> self(this);
    ShowAds([self] {
        UI_Shop_FreeDia* block = self.Get();
        // The pause counts from the moment the callback runs, not from the click: a reward at
        // 10:00:00 UTC blocks until 10:01:00.
        SetReceiveFinishTimeTick(eng::UtcClock::NowTicks() +
                                 int64_t(WAIT_SECONDS) * eng::UtcClock::TICKS_PER_SECOND);
        DataManager* data = Main::Data();
        // Closed while the ad played: the diamonds still fly, from the middle of the screen.
        const eng::Vec3 from = RewardOrigin::Of(block ? block->_rewardButton : nullptr);
        if (data && data->AddDia(FREE_DIA_QTY))
            ItemCollector::Collect(RewardItem(RewardType::Dia, "", FREE_DIA_QTY), from, true);
        // Rereads the stored count instead of the block's copy, since the block may be gone;
        // UpdateUI follows so that it draws both new values.
        SetReceiveCount(ReceiveCount() + 1);
        if (block) block->UpdateUI();
    });
}
