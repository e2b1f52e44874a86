#pragma once
/// One daily quest: its action icon and name, progress towards the goal, the reward and its claim button.
#include <string>
#include <string_view>

#include "data/GameActionType.h"
#include "ui/UI_Image.h"

namespace eng {
class GameObject;
class Slider;
} // namespace eng
class DailyQuestPrefs;
class QuestProperty;
class RewardItemCell;
class UI_Button;
class UI_Text;

class UI_DailyQuest_Cell : public UI_Image {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DailyQuest_Cell";

    bool Initialize() override;
    void Set(const QuestProperty* property);
    void UpdateUI();
    /// Icon, progress and name of the quest's action.
    void UpdateMission();
    /// Claims the quest when it can be claimed, then grants and flies its reward.
    void OnReward();

    /// The quest's icon; empty for an action the daily quests do not count.
    static std::string IconOf(GameActionType type);

    const QuestProperty* Property() const { return _property; }
    UI_Button* RewardButton() const { return _rewardButton; }
    RewardItemCell* RewardCell() const { return _rewardItem; }
    eng::GameObject* Complete() const { return _completeTr; }
    eng::Slider* MissionSlider() const { return _missionSlider; }

private:
    UI_Image* _missionImage = nullptr;
    UI_Text* _missionText = nullptr;
    eng::Slider* _missionSlider = nullptr;
    UI_Text* _missionProgressText = nullptr;
    RewardItemCell* _rewardItem = nullptr;
    eng::GameObject* _completeTr = nullptr;
    UI_Button* _rewardButton = nullptr;
    const QuestProperty* _property = nullptr;
    DailyQuestPrefs* _prefs = nullptr;
};
