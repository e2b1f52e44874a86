/*
 * Draws a gift calendar from a stored record and a reward table, and books the day that is taken.
 * Set maps the record onto the cells and hands each one a callback to OnReceive. A cell's press
 * calls it, and the cell grants the rewards only if it returns true. Changes are made on a copy of
 * the record and written back through UpdateData, after which the cached pointer is fetched again.
 */
#include "features/daily/UI_DailyGift.h"

#include "data/DailyGiftDataSO.h"
#include "data/LoadTable.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Calendar.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "features/daily/UI_DailyGift_Cell.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"

namespace {

/// The day of the month (1 to 31) of the first session.
int FirstSessionDay() {
    const PlayPrefs* play = Prefs::Get<PlayPrefs>();
    // With no play record or an unreadable time, the day is taken from tick 0.
    const std::optional<int64_t> ticks =
        play ? eng::Calendar::TicksFromBinary(play->FirstSessionTime()) : std::nullopt;
    return eng::Calendar::FromTicks(ticks.value_or(0)).day;
}

} // namespace

bool UI_DailyGift::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _dailyGiftSo = LoadTable<DailyGiftDataSO>(table);
    // The popup still works without a table: the cells are drawn with empty reward lists.
    if (!_dailyGiftSo) eng::Log::ErrorF("[UI_DailyGift] no gift table '{}'", table);
    _cells = GetGameObject()->GetComponentsInChildren<UI_DailyGift_Cell>(true);
    return true;
}

std::string UI_DailyGift::Key() const {
    return DailyGiftPrefs::DAILY_BASIC;
}

void UI_DailyGift::Set() {
    Initialize();
    DailyGiftPrefs* prefs = Prefs::Get<DailyGiftPrefs>();
    if (!prefs) return;
    const std::string key = Key();
    // Bring the calendar to today first: a popup opened on a new day shows that day's gift.
    prefs->CanReceive(key, IsLooping());
    _dailyGiftData = &prefs->GetData(key);
    for (size_t i = 0; i < _cells.size(); ++i) {
        const int day = int(i) + 1;
        // Cells count from 1. With day 3 not yet received, cells 1 and 2 are completed and 3 is
        // highlighted; once it is taken the record holds day 4 and received, so 1 to 3 are
        // completed and none is highlighted.
        const bool highlighted = !_dailyGiftData->dailyReceived && _dailyGiftData->day == day;
        const bool completed = day < _dailyGiftData->day;
        const DailyGiftProperty* row = _dailyGiftSo ? _dailyGiftSo->GetItem(day) : nullptr;
        _cells[i]->Set(highlighted, completed, row ? row->rewards : std::vector<RewardItem>{},
                       [this] { return OnReceive(); });
    }
}

bool UI_DailyGift::OnReceive() {
    DailyGiftPrefs* prefs = Prefs::Get<DailyGiftPrefs>();
    // Checked again at the press, since the record may have changed after the cells were drawn.
    if (!prefs || !_dailyGiftData || !_dailyGiftData->CanReceive()) return false;
    DailyGiftData data = *_dailyGiftData;
    const int day = data.day;
    data.dailyReceived = true;
    if (day == 7) data.day7Received = true;
    // Taking day 7 stores 8, so by the rule in Set cell 7 counts as completed too. The event below
    // uses the saved day, not the advanced one.
    data.day = day + 1;
    if (EventManager* events = Main::Event()) {
        const DailyGiftProperty* row = _dailyGiftSo ? _dailyGiftSo->GetItem(day) : nullptr;
        sdk::Properties props;
        props["daily_gift_id"] = Key();
        props["day_index"] = day;
        props["is_looping"] = IsLooping();
        props["reward_info"] = events->GetRewardsArray(row ? row->rewards : std::vector<RewardItem>{});
        props["days_since_install"] = FirstSessionDay();
        events->SendEvent("te_daily_gift_receive", props);
    }
    prefs->UpdateData(Key(), data);
    _dailyGiftData = &prefs->GetData(Key());
    return true;
}

void UI_DailyGift::OnOpenComplete() {
    DailyGiftPrefs* prefs = Prefs::Get<DailyGiftPrefs>();
    if (!prefs) return;
    // Works on a copy, so the visit reaches the record through UpdateData.
    DailyGiftData data = prefs->GetData(Key());
    data.dailyVisit = true;
    prefs->UpdateData(Key(), data);
    _dailyGiftData = &prefs->GetData(Key());
}
