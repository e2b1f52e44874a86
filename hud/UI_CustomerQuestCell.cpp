/*
 * Keeps one quest's strip cell current. Set stores the quest id, renews the subscription and tap
 * handler, and calls UpdateUI, which redraws the icon, title, count, bar and badge from the quest
 * manager. OnCustomerQuestAdded triggers the same full redraw, while a language change rewrites
 * just the title from the cached _prop. The two subscriptions differ in life: the quest one ends
 * on disable, the language one on destroy.
 */
#include "hud/UI_CustomerQuestCell.h"

#include <fmt/format.h>

#include "board/orders/CustomerQuestManager.h"
#include "data/BoardItemProperty.h"
#include "data/CustomerQuestProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/core/GameObject.h"
#include "frame/assets/GameResLoader.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/HudText.h"
#include "hud/UI_CustomerQuest.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

bool UI_CustomerQuestCell::Initialize() {
    if (!UI_Button::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _iconImage = Extensions::FindChild<UI_Image>(go, "image_Icon");
    _titleText = Extensions::FindChild<UI_Text>(go, "text_Title");
    _progressText = Extensions::FindChild<UI_Text>(go, "text_Progress");
    _progressImage = Extensions::FindChild<UI_Image>(go, "image_Progress");
    _alertRewardable = Extensions::FindChild(go, "alert_rewardable");
    // Each Remove before an Add keeps the handler registered once, however often the code runs.
    GameEvents::OnLanguageChange.Remove(this, &UI_CustomerQuestCell::UpdateText);
    GameEvents::OnLanguageChange.Add(this, &UI_CustomerQuestCell::UpdateText);
    GameEvents::OnCustomerQuestAdded.Remove(this, &UI_CustomerQuestCell::UpdateUI);
    GameEvents::OnCustomerQuestAdded.Add(this, &UI_CustomerQuestCell::UpdateUI);
    return true;
}

void UI_CustomerQuestCell::Set(int questId) {
    Initialize();
    _questId = questId;
    // A cell taken again after a disable follows the quest again.
    GameEvents::OnCustomerQuestAdded.Remove(this, &UI_CustomerQuestCell::UpdateUI);
    GameEvents::OnCustomerQuestAdded.Add(this, &UI_CustomerQuestCell::UpdateUI);
    // A reused cell would otherwise keep its earlier handlers beside the new one.
    RemoveAllEvents();
    SetEvent(this, &UI_CustomerQuestCell::OnButton);
    UpdateUI();
}

void UI_CustomerQuestCell::UpdateUI() {
    CustomerQuestManager* quests = Main::CustomerQuest();
    const CustomerQuestProperty* property =
        quests && _questId != 0 ? quests->GetQuestProperty(_questId) : nullptr;
    // With id 0, no manager or an unknown quest, the cell keeps what it last showed, badge
    // included.
    if (!property) return;
    DataManager* data = Main::Data();
    const ItemDataSO* items = data ? data->ItemDataSo() : nullptr;
    // The group's highest level stands for the quest. _prop must be set before UpdateText, which
    // takes the title from it.
    _prop = items ? items->GetMaxValueProperty(property->mergeItemGroup) : nullptr;
    UpdateText();
    if (_prop && _iconImage) _iconImage->SetSprite(GameResLoader::BoardItem(_prop->group, _prop->value));
    const int completed = quests->GetCompletedGoalCount(_questId);
    const int total = quests->GetTotalGoalCount(_questId);
    if (_progressText) _progressText->SetText(fmt::format("{} / {}", completed, total));
    // The casts avoid integer division: 2 of 5 goals gives 0.4, not 0. A quest without goals shows
    // an empty bar.
    if (_progressImage) _progressImage->SetFill(total > 0 ? float(completed) / float(total) : 0.0f);
    Alert();
}

void UI_CustomerQuestCell::UpdateText() {
    if (_titleText && _prop) _titleText->SetText(HudText::GroupTitle(_prop->group));
}

// Without a quest manager the badge is hidden.
void UI_CustomerQuestCell::Alert() {
    if (!_alertRewardable) return;
    CustomerQuestManager* quests = Main::CustomerQuest();
    _alertRewardable->SetActive(quests && quests->AnyUnclaimed(_questId));
}

void UI_CustomerQuestCell::OnButton() {
    if (_questId == 0) return;
    UIManager* ui = Main::UI();
    if (!ui) return;
    // Copied so that the popup callback captures the number and not this cell.
    const int id = _questId;
    ui->OpenPopup<UI_CustomerQuest>([id](UI_CustomerQuest* popup) { popup->Set(id, false); });
}

// A disabled cell stops following quests; Set subscribes it again. The language subscription
// stays, so the title is right when the cell returns.
void UI_CustomerQuestCell::OnDisable() {
    UI_Button::OnDisable();
    GameEvents::OnCustomerQuestAdded.Remove(this, &UI_CustomerQuestCell::UpdateUI);
}

void UI_CustomerQuestCell::OnDestroy() {
    GameEvents::OnLanguageChange.Remove(this, &UI_CustomerQuestCell::UpdateText);
    GameEvents::OnCustomerQuestAdded.Remove(this, &UI_CustomerQuestCell::UpdateUI);
    UI_Button::OnDestroy();
}
