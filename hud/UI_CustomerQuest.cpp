/*
 * Runs the customer-quest popup from one quest row, _property, which Set looks up and the other
 * methods read. Set switches between the start and progress views and fills the visible one, then
 * the clear-reward panel. Claims happen in the goal rows, which raise onGetReward; that brings
 * control back to UpdateProgressUI, which rebuilds the rows and decides whether the final reward
 * button is on. OnCompleteReward then pays out, finishes the quest, closes the popup and tells the
 * rest of the game.
 */
#include "hud/UI_CustomerQuest.h"

#include "board/orders/CustomerQuestManager.h"
#include "data/BoardItemProperty.h"
#include "data/CustomerQuestProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/HudText.h"
#include "hud/ItemCollector.h"
#include "hud/UI_CustomerQuest_Cell.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

namespace {

// Gives null for a missing child, so callers can store the result and test it later.
eng::Transform* ChildTransform(eng::GameObject* root, std::string_view name) {
    eng::GameObject* child = Extensions::FindChild(root, name);
    return child ? &child->GetTransform() : nullptr;
}

// Used both for the quest's clear rewards and for the item levels of the start view, which are
// dressed up as rewards.
void FillRewardCells(const std::vector<RewardItem>& rewards, eng::Transform* root) {
    GenerateCellsFromData().GenerateUI<RewardItem, RewardItemCell>(
        rewards, root, [](const RewardItem& reward, RewardItemCell* cell) { cell->Set(reward); });
}

} // namespace

bool UI_CustomerQuest::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _startTr = ChildTransform(go, "Start");
    _progressTr = ChildTransform(go, "Progress");
    _startTitleText = Extensions::FindChild<UI_Text>(go, "text_StartTitle");
    _progressTitleText = Extensions::FindChild<UI_Text>(go, "text_ProgressTitle");
    _startDescText = Extensions::FindChild<UI_Text>(go, "text_StartDesc");
    _progressDescText = Extensions::FindChild<UI_Text>(go, "text_ProgressDesc");
    _startButton = Extensions::FindChild<UI_Button>(go, "button_Start");
    _completeRewardButton = Extensions::FindChild<UI_Button>(go, "button_CompleteReward");
    _completeRewardInfoButton = Extensions::FindChild<UI_Button>(go, "button_CompleteRewardInfo");
    _completeRewards = ChildTransform(go, "CompleteRewards");
    _startRoot = ChildTransform(go, "layout_Start");
    _progressRoot = ChildTransform(go, "layout_Progress");
    if (_startButton) _startButton->SetEvent(this, &UI_CustomerQuest::OnStartEvent);
    if (_completeRewardButton) _completeRewardButton->SetEvent(this, &UI_CustomerQuest::OnCompleteReward);
    if (_completeRewardInfoButton) _completeRewardInfoButton->SetEvent(this, &UI_CustomerQuest::OpenReward);
    // Removing first keeps a single subscription if this code runs again; a double one would
    // rebuild the rows twice per claim.
    onGetReward.Remove(this, &UI_CustomerQuest::UpdateProgressUI);
    onGetReward.Add(this, &UI_CustomerQuest::UpdateProgressUI);
    return true;
}

void UI_CustomerQuest::Set(int questId, bool isStart) {
    Initialize();
    CustomerQuestManager* quests = Main::CustomerQuest();
    const CustomerQuestProperty* property = quests ? quests->GetQuestProperty(questId) : nullptr;
    // Returns before _property is touched, so the popup keeps the quest it had.
    if (!property) return;
    _property = property;
    if (_startTr) _startTr->GetGameObject()->SetActive(isStart);
    if (_progressTr) _progressTr->GetGameObject()->SetActive(!isStart);
    if (isStart)
        UpdateStartUI();
    else
        UpdateProgressUI();
    UpdateCompleteRewards();
}

// Fills the texts of both views, whichever is visible. The group's title also goes into the
// description as its format argument.
void UI_CustomerQuest::SetTexts() {
    if (!_property) return;
    const std::string title = HudText::GroupTitle(_property->mergeItemGroup);
    const std::string desc = HudText::Format("customer_quest_desc", title);
    for (UI_Text* text : {_startTitleText, _progressTitleText})
        if (text) text->SetText(title);
    for (UI_Text* text : {_startDescText, _progressDescText})
        if (text) text->SetText(desc);
}

void UI_CustomerQuest::UpdateStartUI() {
    if (!_property) return;
    std::vector<RewardItem> levels;
    DataManager* data = Main::Data();
    if (const ItemDataSO* items = data ? data->ItemDataSo() : nullptr)
        for (const BoardItemProperty* row : items->GetPropertiesByGroup(_property->mergeItemGroup)) {
            // Each level of the group becomes a board-item reward of quantity 1, only so that
            // RewardItemCell can draw it; nothing is granted here. Without item data the list
            // stays empty.
            RewardItem item;
            item.group = row->group;
            item.value = row->value;
            item.rewardType = RewardType::BoardItem;
            item.qty = 1;
            levels.push_back(item);
        }
    FillRewardCells(levels, _startRoot);
    SetTexts();
}

// Runs when the progress view opens and again after each goal claim. The rows get this popup as
// their owner, since they read the quest from it and raise its event.
void UI_CustomerQuest::UpdateProgressUI() {
    if (!_property) return;
    _cells = GenerateCellsFromData().GenerateUI<CustomerQuestGoals, UI_CustomerQuest_Cell>(
        _property->goals, _progressRoot,
        [this](const CustomerQuestGoals& goal, UI_CustomerQuest_Cell* cell) { cell->Set(goal, this); });
    SetTexts();
    CustomerQuestManager* quests = Main::CustomerQuest();
    // True only when every goal's reward has been claimed; reaching the goals isn't enough.
    const bool claimable = quests && quests->IsAllClaimed(_property->id);
    if (_completeRewardButton) _completeRewardButton->SetActive(claimable, true);
}

void UI_CustomerQuest::UpdateCompleteRewards() {
    if (_property) FillRewardCells(_property->clearRewards, _completeRewards);
}

void UI_CustomerQuest::OnStartEvent() {
    // Only switches the view; the quest manager is not told of a start.
    if (_property) Set(_property->id, false);
}

void UI_CustomerQuest::OnCompleteReward() {
    CustomerQuestManager* quests = Main::CustomerQuest();
    // Checked again at the tap, so the payout doesn't depend on the button's state alone.
    if (!_property || !quests || !quests->IsAllClaimed(_property->id)) return;
    // Taken before the popup closes, while the button still has its place on screen; the popup's
    // own position stands in if there is no button.
    const eng::Vec3 start = ItemCollector::ScreenPoint(
        _completeRewardButton ? _completeRewardButton->GetTransform().Position() : GetTransform().Position());
    DataManager* data = Main::Data();
    for (const RewardItem& reward : _property->clearRewards) {
        // The grant and the flying icon are separate steps: this one changes the player's data,
        // Collect shows it.
        if (data) data->AddRewardItem(reward);
        ItemCollector::Collect(reward, start, true);
    }
    // Follows the payout and precedes the event, so listeners find the quest already finished.
    quests->FinishQuest(_property->id);
    Close();
    GameEvents::OnCustomerQuestInvoke.Raise();
}

void UI_CustomerQuest::OpenReward() {
    if (!_completeRewards) return;
    eng::GameObject* panel = _completeRewards->GetGameObject();
    // Stops the previous tween first, so that two of them never drive the scale together.
    _rewardTween.Kill(false);
    // The active flag, not the scale, decides the direction. A tap halfway through the opening
    // finds the panel already active, so it snaps to full size and shrinks from there.
    if (panel->ActiveSelf()) {
        _completeRewards->SetLocalScale({1, 1, 1});
        // The callback holds a weak reference because the panel may be destroyed before the tween
        // ends.
        eng::WeakRef<eng::GameObject> weak(panel);
        _rewardTween = eng::Tweens::Scale(*_completeRewards, 0.0f, REWARD_PANEL_DURATION).SetLink(panel);
        _rewardTween.OnComplete([weak] {
            if (eng::GameObject* p = weak.Get()) p->SetActive(false);
        });
    } else {
        // Zero scale is set before activation, so the panel doesn't appear at full size before it
        // grows.
        _completeRewards->SetLocalScale({0, 0, 0});
        panel->SetActive(true);
        _rewardTween = eng::Tweens::Scale(*_completeRewards, 1.0f, REWARD_PANEL_DURATION).SetLink(panel);
    }
}
