#pragma once
/// The customer-quest popup: a start view with every level of the quest's item group, and a progress view
/// with one row per goal, each claimable once reached, and the clear rewards that end the quest once every
/// goal is claimed.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI_Popup.h"

namespace eng {
class Transform;
}
class CustomerQuestProperty;
class UI_Button;
class UI_CustomerQuest_Cell;
class UI_Text;

class UI_CustomerQuest : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CustomerQuest";
    static constexpr float REWARD_PANEL_DURATION = 0.4f;

    bool Initialize() override;
    bool AllowDuplicate() const override { return false; }
    /// Shows the quest in its start view (isStart) or its progress view. A quest the table lacks changes
    /// nothing.
    void Set(int questId, bool isStart);
    void UpdateStartUI();
    void UpdateProgressUI();
    void UpdateCompleteRewards();
    /// "button_Start": the progress view of the quest shown.
    void OnStartEvent();
    /// Once every goal is claimed: grants and flies the clear rewards, finishes the quest and closes.
    void OnCompleteReward();
    /// Shows or hides the clear-reward panel with a scale tween.
    void OpenReward();

    const CustomerQuestProperty* Property() const { return _property; }
    const std::vector<UI_CustomerQuest_Cell*>& Cells() const { return _cells; }
    UI_Button* CompleteRewardButton() const { return _completeRewardButton; }

    /// Run after a goal reward is claimed; the popup rebuilds its progress view on it.
    eng::Event<> onGetReward;

private:
    void SetTexts();

    eng::Transform* _startTr = nullptr;
    eng::Transform* _progressTr = nullptr;
    UI_Text* _startTitleText = nullptr;
    UI_Text* _progressTitleText = nullptr;
    UI_Text* _startDescText = nullptr;
    UI_Text* _progressDescText = nullptr;
    UI_Button* _startButton = nullptr;
    UI_Button* _completeRewardButton = nullptr;
    UI_Button* _completeRewardInfoButton = nullptr;
    eng::Transform* _completeRewards = nullptr;
    eng::Transform* _startRoot = nullptr;
    eng::Transform* _progressRoot = nullptr;
    std::vector<UI_CustomerQuest_Cell*> _cells;
    const CustomerQuestProperty* _property = nullptr;
    eng::TweenHandle _rewardTween;
};
