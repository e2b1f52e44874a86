#pragma once
/// One goal row of the customer-quest popup: the goal's progress, its reward, and a claim button once the
/// goal is reached (a check mark once claimed).
#include "data/CustomerQuestGoals.h"
#include "ui/UI.h"

class ItemObject;
class RewardItemCell;
class UI_Button;
class UI_CustomerQuest;
class UI_Image;
class UI_Text;

class UI_CustomerQuest_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CustomerQuest_Cell";

    bool Initialize() override;
    void Set(const CustomerQuestGoals& goal, UI_CustomerQuest* quest);
    /// Refills the row (every board selection).
    void UpdateUI(ItemObject* ignored);
    /// Grants and flies the goal's reward, records the claim and lets the popup rebuild; nothing unless the
    /// goal can be claimed.
    void GetReward();

    const CustomerQuestGoals& Goal() const { return _goal; }
    UI_Button* RewardButton() const { return _buttonReward; }

protected:
    void OnDestroy() override;

private:
    int QuestId() const;

    UI_Image* _iconImage = nullptr;
    UI_Button* _buttonReward = nullptr;
    UI_Text* _progressText = nullptr;
    UI_Image* _progressImage = nullptr;
    RewardItemCell* _rewardItemCell = nullptr;
    eng::GameObject* _checkTr = nullptr;
    CustomerQuestGoals _goal;
    UI_CustomerQuest* _customerQuest = nullptr;
};
