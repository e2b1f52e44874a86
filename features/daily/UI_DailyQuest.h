#pragma once
/// Today's five daily quests, each paying its own reward once reached, and the total reward once all five
/// are claimed.
#include <string_view>
#include <vector>

#include "ui/UI_Popup.h"

namespace eng {
class GameObject;
class Slider;
class Transform;
} // namespace eng
class DailyQuestPrefs;
class UI_Button;
class UI_DailyQuest_Cell;
class UI_Text;

class UI_DailyQuest : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DailyQuest";
    /// The total reward: one board item of group 10, level 1.
    static constexpr const char* TOTAL_REWARD_ITEM = "10_1";

    bool Initialize() override;
    /// Draws today's quests, then the total area.
    void Set();
    /// The total area: progress, the total reward button and its alert.
    void UpdateUI();
    void OnTotalReward();

    const std::vector<UI_DailyQuest_Cell*>& Cells() const { return _cells; }
    UI_Button* TotalRewardButton() const { return _totalRewardButton; }
    eng::GameObject* TotalAlert() const { return _alertTotalTr; }
    eng::Slider* Slider() const { return _slider; }

    static void Open();

protected:
    void OnDestroy() override;

private:
    eng::Slider* _slider = nullptr;
    UI_Text* _progressText = nullptr;
    eng::GameObject* _alertTotalTr = nullptr;
    UI_Button* _totalRewardButton = nullptr;
    eng::Transform* _root = nullptr;
    std::vector<UI_DailyQuest_Cell*> _cells;
    DailyQuestPrefs* _prefs = nullptr;
};
