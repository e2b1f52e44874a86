/*
 * Refreshes the daily-quest cell by two routes. The claimed count, bar and badge change in
 * UpdateUI, on enable and after each game action, while the countdown is rewritten by
 * UpdateRemainTime on every update. The game-action subscription lasts only while the cell is
 * enabled, and a tap just opens the daily quests.
 */
#include "hud/UI_DailyQuestCell.h"

#include <fmt/format.h>

#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UiServices.h"

bool UI_DailyQuestCell::Initialize() {
    if (!UI_Button::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _alertTr = Extensions::FindChild(go, "alert");
    _progressText = Extensions::FindChild<UI_Text>(go, "text_Progress");
    _progressImage = Extensions::FindChild<UI_Image>(go, "image_Progress");
    _remainTimeText = Extensions::FindChild<UI_Text>(go, "text_RemainTime");
    SetEvent(this, &UI_DailyQuestCell::OnButton);
    return true;
}

void UI_DailyQuestCell::OnEnable() {
    UI_Button::OnEnable();
    // Removing first prevents a double subscription.
    GameEvents::OnGameAction.Remove(this, &UI_DailyQuestCell::UpdateUI);
    GameEvents::OnGameAction.Add(this, &UI_DailyQuestCell::UpdateUI);
    // Catches up on actions missed while the cell was disabled.
    UpdateUI();
    UpdateRemainTime();
}

void UI_DailyQuestCell::OnDisable() {
    GameEvents::OnGameAction.Remove(this, &UI_DailyQuestCell::UpdateUI);
    UI_Button::OnDisable();
}

void UI_DailyQuestCell::UpdateUI() {
    // Fetched anew on each refresh; if the records aren't available, the cell keeps its last
    // contents.
    _prefs = Prefs::TryGet<DailyQuestPrefs>();
    if (!_prefs) return;
    const int total = DailyQuestPrefs::TODAY_QUEST_COUNT;
    const int claimed = _prefs->GetClaimedQuestCount();
    if (_alertTr) _alertTr->SetActive(_prefs->HasClaimableQuest());
    if (_progressText) _progressText->SetText(fmt::format("{} / {}", claimed, total));
    // The bar counts claimed quests, not finished ones: 3 claimed of 5 gives 0.6. The divisor is a
    // constant and must stay above zero.
    if (_progressImage) _progressImage->SetFill(float(claimed) / float(total));
}

// Needs no quest records, so the countdown runs even when UpdateUI has returned early.
void UI_DailyQuestCell::UpdateRemainTime() {
    if (_remainTimeText)
        _remainTimeText->SetText(TimeUtilities::ToHourMinSec(TimeUtilities::GetRemainingTimeToday()));
}

void UI_DailyQuestCell::OnButton() {
    UiServices::ShowDailyQuest();
}
