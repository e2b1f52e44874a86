/*
 * Pays level rewards strictly in order, driven by two saved numbers: the level reached and the
 * last level claimed. Set shows the level after the last claim and binds the button to it; Claim
 * checks both numbers again, grants the list, stores the new claimed level and either calls Set
 * for the next one or closes. With level 5 reached and 3 claimed, the popup pays 4, then 5, then
 * closes because 6 is not reached.
 */
#include "features/UI_LevelReward.h"

#include "data/DataManager.h"
#include "data/LevelUpDataSO.h"
#include "data/LevelUpProperty.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "features/FeatureText.h"
#include "features/RewardOrigin.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "hud/UI_LevelInfo.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

namespace {

// Zero without a play record, which keeps the button inactive because the next claim is at least
// level 1.
uint32_t SavedLevel() {
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    return play ? play->Level().Value() : 0;
}

} // namespace

bool UI_LevelReward::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* found = Extensions::FindChild(go, "body")) _rewardsParent = &found->GetTransform();
    _rewardButton = Extensions::FindChild<UI_Button>(go, "button_Complete");
    _titleText = Extensions::FindChild<UI_Text>(go, "text_Title");
    return true;
}

uint32_t UI_LevelReward::NextClaimLevel() {
    // A negative stored level is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number; -1 gives level 1.
    return uint32_t(std::max(0, UI_LevelInfo::ReceivedLevel())) + 1;
}

std::vector<RewardItem> UI_LevelReward::RewardsOf(uint32_t level) {
    DataManager* data = Main::Data();
    const LevelUpDataSO* table = data ? data->LevelUpDataSo() : nullptr;
    const LevelUpProperty* row = table ? table->GetLevelUpData(level) : nullptr;
    // A level without a table row has an empty list. Its claim grants nothing but still moves the
    // claimed level on.
    return row ? row->rewardItems : std::vector<RewardItem>{};
}

void UI_LevelReward::Set() {
    Initialize();
    // Each claim pays the next level not yet claimed, so a player who skipped claims gets every level's list.
    const uint32_t level = NextClaimLevel();
    const std::vector<RewardItem> rewards = RewardsOf(level);
    if (_titleText) _titleText->SetText(FeatureText::Format(TITLE_KEY, eng::FormatValue(int64_t(level))));
    if (_rewardsParent)
        GenerateCellsFromData().GenerateUI<RewardItem, RewardItemCell>(
            rewards, _rewardsParent,
            [](const RewardItem& reward, RewardItemCell* cell) { cell->Set(reward); });
    if (!_rewardButton) return;
    _rewardButton->RemoveAllEvents();
    // The handler carries its own copies of level and list, so a tap pays exactly what was shown.
    _rewardButton->SetEvent(this, [this, level, rewards] { Claim(level, rewards); });
    _rewardButton->SetActive(level <= SavedLevel(), true);
}

void UI_LevelReward::Claim(uint32_t level, const std::vector<RewardItem>& rewards) {
    // A second tap on a claim already made, or before the level is reached, does nothing.
    if (level != NextClaimLevel() || level > SavedLevel()) return;
    DataManager* data = Main::Data();
    for (const RewardItem& reward : rewards) {
        if (data) data->AddRewardItem(reward);
        ItemCollector::Collect(reward, RewardOrigin::Of(_rewardButton), true);
    }
    if (EventManager* events = Main::Event()) {
        sdk::Properties properties = sdk::NoProperties();
        properties["rewarded_level"] = level;
        properties["level_reward_info"] = events->GetRewardsArray(rewards);
        events->SendEvent("te_level_reward", properties);
    }
    // Stored before the event and the test below: NextClaimLevel reads it, and with the old value
    // the same level would be offered again.
    UI_LevelInfo::SetReceivedLevel(int(level));
    GameEvents::OnLevelRewardReceived.Raise();
    if (NextClaimLevel() <= SavedLevel())
        Set();
    else
        Close();
}
