/*
 * Lists today's quests and pays the total reward when the quest record allows it. Set builds a
 * cell per quest and then draws the total area through UpdateUI. The popup listens to OnGameAction
 * from Initialize to OnDestroy, so a claim raised by a cell refreshes the total here. The cells
 * draw and claim their own quests; both sides share the state kept in DailyQuestPrefs.
 */
#include "features/daily/UI_DailyQuest.h"

#include <algorithm>
#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/QuestProperty.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "features/daily/UI_DailyQuest_Cell.h"
#include "features/FeatureUi.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemCollector.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

bool UI_DailyQuest::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    // The total progress slider comes before the quest cells, which carry sliders of the same name.
    _slider = Utilities::FindChild<eng::Slider>(this, "Slider");
    _progressText = Utilities::FindChild<UI_Text>(this, "text_Progress");
    _alertTotalTr = Utilities::FindChild(GetGameObject(), "alert_Total");
    _totalRewardButton = Utilities::FindChild<UI_Button>(this, "button_TotalReward");
    if (eng::GameObject* quests = Utilities::FindChild(GetGameObject(), "Quests"))
        _root = &quests->GetTransform();
    _prefs = Prefs::Get<DailyQuestPrefs>();
    if (_totalRewardButton) _totalRewardButton->SetEvent(this, &UI_DailyQuest::OnTotalReward);
    // The remove keeps the handler registered once.
    GameEvents::OnGameAction.Remove(this, &UI_DailyQuest::UpdateUI);
    GameEvents::OnGameAction.Add(this, &UI_DailyQuest::UpdateUI);
    return true;
}

void UI_DailyQuest::OnDestroy() {
    // Unsubscribes before the base teardown, so a later action cannot call into a destroyed popup.
    GameEvents::OnGameAction.Remove(this, &UI_DailyQuest::UpdateUI);
    UI_Popup::OnDestroy();
}

void UI_DailyQuest::Set() {
    Initialize();
    if (!_prefs) return;
    const std::vector<const QuestProperty*> quests = _prefs->GetTodayQuestProperties();
    _cells = GenerateCellsFromData().GenerateUI<const QuestProperty*, UI_DailyQuest_Cell>(
        quests, _root, [](const QuestProperty* const& quest, UI_DailyQuest_Cell* cell) {
            // Set only stores the quest; UpdateUI draws it, so both calls are needed in this
            // order.
            cell->Set(quest);
            cell->UpdateUI();
        });
    UpdateUI();
}

// Refreshes the total area alone and leaves the quest cells as they are.
void UI_DailyQuest::UpdateUI() {
    if (!_prefs) return;
    const bool can = _prefs->CanClaimTotalReward();
    if (_totalRewardButton) _totalRewardButton->SetActive(can, true);
    if (_alertTotalTr) _alertTotalTr->SetActive(can);
    const int claimed = _prefs->GetClaimedQuestCount();
    const int total = DailyQuestPrefs::TODAY_QUEST_COUNT;
    if (_progressText)
        _progressText->SetText(_prefs->IsTotalRewardClaimed()
                                   ? FeatureUi::General("daily_quest_receive_complete")
                                   : fmt::format("{} / {}", claimed, total));
    // With 3 of 5 quests claimed the text reads "3 / 5" and the slider stands at 0.6. The value is
    // set without notifying the slider's listeners, as this is display and not input.
    if (_slider) _slider->SetValueWithoutNotify(std::clamp(float(claimed) / float(total), 0.0f, 1.0f));
}

void UI_DailyQuest::OnTotalReward() {
    // Asked again here because the button may have been drawn before the state changed.
    if (!_prefs || !_prefs->CanClaimTotalReward()) return;
    // The claim is booked before the item is granted, so a repeated press meets the check above
    // with the claim already recorded.
    _prefs->ClaimTotalReward();
    const RewardItem reward(RewardType::BoardItem, TOTAL_REWARD_ITEM, 1);
    if (DataManager* data = Main::Data()) data->AddRewardItem(reward);
    ItemCollector::Collect(reward, FeatureUi::ScreenPosition(_totalRewardButton), true);
    // Reaches this popup's own UpdateUI through the subscription, which redraws the button, alert
    // and text after the claim.
    GameEvents::OnGameAction.Raise();
}

void UI_DailyQuest::Open() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_DailyQuest>([](UI_DailyQuest* popup) { popup->Set(); });
}
