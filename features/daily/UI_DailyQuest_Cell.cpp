/*
 * Draws one daily quest and pays its reward. The owner calls Set to store the quest and then
 * UpdateUI, which reads progress and claim state from DailyQuestPrefs. A press runs OnReward: it
 * books the claim, grants the item, redraws the cell, raises OnGameAction for the rest of the game
 * and finally reports an event. The quest property is kept as a pointer and not owned, so it must
 * outlive its use by the cell.
 */
#include "features/daily/UI_DailyQuest_Cell.h"

#include <algorithm>
#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/QuestProperty.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "features/FeatureUi.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/Styles.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemCollector.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

namespace {

// Builds the text key from the enum's number, so renumbering GameActionType would point quests at
// other texts.
std::string ActionNameKey(GameActionType type) {
    return fmt::format("action_name_{}", int(type));
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

bool UI_DailyQuest_Cell::Initialize() {
    if (!UI_Image::Initialize()) return false;
    _missionImage = Utilities::FindChild<UI_Image>(this, "image_Icon");
    _missionText = Utilities::FindChild<UI_Text>(this, "text_Mission");
    _missionSlider = Utilities::FindChild<eng::Slider>(this, "Slider");
    _missionProgressText = Utilities::FindChild<UI_Text>(this, "text_MissionProgress");
    _rewardItem = Utilities::FindChild<RewardItemCell>(this, "Reward");
    _completeTr = Utilities::FindChild(GetGameObject(), "Complete");
    _rewardButton = Utilities::FindChild<UI_Button>(this, "button_Reward");
    _prefs = Prefs::Get<DailyQuestPrefs>();
    // Bound once, when the base initialises; the handler reads _property at the press, so it
    // follows whichever quest was set last.
    if (_rewardButton) _rewardButton->SetEvent(this, &UI_DailyQuest_Cell::OnReward);
    return true;
}

// An empty result means the action has no icon, which UpdateMission logs as an error. An action
// used by a new quest needs a case here.
std::string UI_DailyQuest_Cell::IconOf(GameActionType type) {
    switch (type) {
    case GameActionType::ORDER_COMPLETE:
        return "ICON_ORDER_COMPLETE";
    case GameActionType::USE_ENERGY:
        return "ICON_ENERGY";
    case GameActionType::USE_DIA:
        return "ICON_DIA";
    case GameActionType::MERGE:
        return "ICON_MERGE_ITEM";
    case GameActionType::UNLOCK_BUBBLE:
        return "ICON_BUBBLE";
    case GameActionType::USE_MAGICITEM:
        return "ICON_MAGICITEM";
    default:
        return {};
    }
}

// Draws nothing by itself; the old content stays until UpdateUI is called.
void UI_DailyQuest_Cell::Set(const QuestProperty* property) {
    Initialize();
    _property = property;
}

void UI_DailyQuest_Cell::UpdateUI() {
    if (!_property || !_prefs) return;
    if (_rewardItem) _rewardItem->Set(_property->rewardItem);
    UpdateMission();
    // The button depends on whether the reward can be claimed now, the reward item and complete
    // mark on whether it has been claimed. An unfinished quest thus shows its reward with neither
    // button nor mark.
    if (_rewardButton) _rewardButton->GetGameObject()->SetActive(_prefs->CanClaimReward(_property->id));
    const bool claimed = _prefs->IsQuestRewardClaimed(_property->id);
    if (_rewardItem) _rewardItem->GetGameObject()->SetActive(!claimed);
    if (_completeTr) _completeTr->SetActive(claimed);
    // Tints the cell's own image; white restores it when a reused cell gets an unclaimed quest.
    SetColor(claimed ? Styles::BUTTONCOLOR_DISABLED : eng::Color{1, 1, 1, 1});
}

void UI_DailyQuest_Cell::UpdateMission() {
    if (!_property || !_prefs) return;
    const std::string icon = IconOf(_property->actionType);
    if (icon.empty())
        eng::Log::ErrorF("[UI_DailyQuest_Cell] quest {} counts an action without an icon: {}", _property->id,
                         Enums::ToString(_property->actionType));
    else if (_missionImage)
        _missionImage->SetSprite(FeatureUi::Sprite(icon));
    const int64_t goal = _property->goal;
    // Limits the shown progress to 0 up to the goal: with a goal of 10, a count of 12 shows "10 /
    // 10" and a negative count shows "0 / 10". The explicit type is needed because max yields an
    // int while the goal is 64-bit.
    const int64_t progress = std::min<int64_t>(std::max(0, _prefs->GetQuestProgress(_property->id)), goal);
    if (_missionSlider)
        _missionSlider->SetValueWithoutNotify(goal > 0 ? float(progress) / float(goal) : 0.0f);
    if (_missionProgressText) _missionProgressText->SetText(fmt::format("{} / {}", progress, goal));
    if (_missionText) _missionText->SetText(FeatureUi::General(ActionNameKey(_property->actionType)));
}

void UI_DailyQuest_Cell::OnReward() {
    if (!_property || !_prefs || !_prefs->CanClaimReward(_property->id)) return;
    // Booked before the item is granted, so the check above already sees the claim if the button
    // is pressed again.
    _prefs->ClaimReward(_property->id);
    const RewardItem& reward = _property->rewardItem;
    if (DataManager* data = Main::Data()) data->AddRewardItem(reward);
    ItemCollector::Collect(reward, FeatureUi::ScreenPosition(_rewardItem), true);
    // The cell does not listen to OnGameAction, so it redraws itself; the event after it lets the
    // popup refresh its total area.
    UpdateUI();
    GameEvents::OnGameAction.Raise();
    EventManager* events = Main::Event();
    // The reward is fully handled by now, so a missing event manager costs only the report.
    if (!events) return;
    LocalizationManager* locale = Main::Locale();
    // Read after the claim, so the report carries the state that includes it.
    const int completed = _prefs->GetCompletedQuestCount();
    sdk::Properties props;
    props["quest_id"] = _property->id;
    // Without a localization manager the text key itself is sent as the name.
    props["quest_name"] = locale ? locale->GetKr(LocaleTable::General, ActionNameKey(_property->actionType))
                                 : ActionNameKey(_property->actionType);
    props["quest_type"] = Lower(Enums::ToString(_property->actionType));
    const sdk::Properties rewardProps = events->GetRewardDictionary(reward);
    // Copied before the counts below, which therefore win if a reward entry has the same key.
    for (const auto& [key, value] : rewardProps.items())
        props[key] = value;
    props["daily_quest_completion_count"] = completed;
    props["daily_quest_total_count"] = DailyQuestPrefs::TODAY_QUEST_COUNT;
    props["is_all_quest_completed"] = completed == DailyQuestPrefs::TODAY_QUEST_COUNT;
    events->SendEvent("te_daily_quest_reward_claim", props);
}
