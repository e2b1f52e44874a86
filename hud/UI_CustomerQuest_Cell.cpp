/*
 * Draws one goal of the quest shown by the owning popup and handles its claim. Set copies the
 * goal, remembers the popup and fills the row from the quest manager; UpdateUI simply repeats Set
 * with the stored values. GetReward pays the reward, records the claim, redraws the row and raises
 * the popup's onGetReward, through which the popup rebuilds its rows and final button. The quest
 * id is read from the popup each time and not stored here.
 */
#include "hud/UI_CustomerQuest_Cell.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/orders/CustomerQuestManager.h"
#include "data/BoardItemProperty.h"
#include "data/CustomerQuestProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/assets/GameResLoader.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "hud/UI_CustomerQuest.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

bool UI_CustomerQuest_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _iconImage = Extensions::FindChild<UI_Image>(go, "image_Icon");
    _buttonReward = Extensions::FindChild<UI_Button>(go, "button_Reward");
    _progressText = Extensions::FindChild<UI_Text>(go, "text_Progress");
    _progressImage = Extensions::FindChild<UI_Image>(go, "image_Progress");
    _rewardItemCell = Extensions::FindChild<RewardItemCell>(go, "Reward");
    _checkTr = Extensions::FindChild(go, "check");
    if (_buttonReward) _buttonReward->SetEvent(this, &UI_CustomerQuest_Cell::GetReward);
    GameEvents::OnItemSelect.Remove(this, &UI_CustomerQuest_Cell::UpdateUI);
    GameEvents::OnItemSelect.Add(this, &UI_CustomerQuest_Cell::UpdateUI);
    return true;
}

// Gives 0 when there is no popup or it has no quest yet.
int UI_CustomerQuest_Cell::QuestId() const {
    const CustomerQuestProperty* property = _customerQuest ? _customerQuest->Property() : nullptr;
    return property ? property->id : 0;
}

void UI_CustomerQuest_Cell::Set(const CustomerQuestGoals& goal, UI_CustomerQuest* quest) {
    Initialize();
    // Stored before the checks below, so a row that can't be filled yet can still be filled by a
    // later UpdateUI.
    _goal = goal;
    _customerQuest = quest;
    const CustomerQuestProperty* property = quest ? quest->Property() : nullptr;
    CustomerQuestManager* quests = Main::CustomerQuest();
    if (!property || !quests) return;
    const int id = property->id;
    DataManager* data = Main::Data();
    const ItemDataSO* items = data ? data->ItemDataSo() : nullptr;
    // The icon is the top level of the quest's item group, so it is the same for every goal of a
    // quest.
    if (const BoardItemProperty* top = items ? items->GetMaxValueProperty(property->mergeItemGroup) : nullptr)
        if (_iconImage) _iconImage->SetSprite(GameResLoader::BoardItem(top->group, top->value));
    if (_buttonReward) _buttonReward->GetGameObject()->SetActive(quests->CanClaimGoalReward(id, goal.index));
    // Capped at the goal, since quest progress can run past it: progress 7 with a goal of 5 shows
    // "5 / 5" and a full bar, while 3 shows "3 / 5" and 0.6.
    const int progress = std::min(goal.goal, quests->GetProgress(id));
    if (_progressText) _progressText->SetText(fmt::format("{} / {}", progress, goal.goal));
    // A goal of zero counts as reached and fills the bar, which also avoids dividing by zero.
    if (_progressImage) _progressImage->SetFill(goal.goal > 0 ? float(progress) / float(goal.goal) : 1.0f);
    if (_checkTr) _checkTr->SetActive(quests->IsGoalRewardClaimed(id, goal.index));
    if (_rewardItemCell) _rewardItemCell->Set(goal.reward);
}

void UI_CustomerQuest_Cell::UpdateUI(ItemObject*) {
    Set(_goal, _customerQuest);
}

void UI_CustomerQuest_Cell::GetReward() {
    CustomerQuestManager* quests = Main::CustomerQuest();
    const int id = QuestId();
    // Stops a second claim of the same goal.
    if (!quests || !quests->CanClaimGoalReward(id, _goal.index)) return;
    if (DataManager* data = Main::Data()) data->AddRewardItem(_goal.reward);
    // The icons fly from the reward cell, or from the row itself if it has none.
    const eng::Transform& from = _rewardItemCell ? _rewardItemCell->GetTransform() : GetTransform();
    ItemCollector::Collect(_goal.reward, ItemCollector::ScreenPoint(from.Position()), true);
    quests->ClaimGoalReward(id, _goal.index);
    // Runs after the claim is recorded, so the claim button and check mark reflect it.
    Set(_goal, _customerQuest);
    // Comes last: the popup asks the manager whether all goals are claimed, and this claim must
    // already count.
    if (_customerQuest) _customerQuest->onGetReward.Raise();
}

void UI_CustomerQuest_Cell::OnDestroy() {
    GameEvents::OnItemSelect.Remove(this, &UI_CustomerQuest_Cell::UpdateUI);
    UI::OnDestroy();
}
