/*
 * Draws one level of an item and handles its one-time reward. Set stores the row, asks the action
 * log whether the item is registered, then calls UpdateReward, which decides on the button.
 * OnButton pays, logs the claim and calls UpdateReward again. The lasting record of a claim is the
 * count in the action log; _isRewarded is a copy of it for the current row.
 */
#include "features/itemcollection/UI_ItemCollection_Cell.h"

#include <fmt/format.h>

#include "data/BoardItemProperty.h"
#include "data/DataManager.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "features/FeatureUi.h"
#include "frame/managers/Main.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemCollector.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

namespace {

// Group 101 at level 4 gives 101_4. The claim is logged and looked up under this same key, so both
// sides must change together.
std::string ItemKey(const BoardItemProperty& prop) {
    return fmt::format("{}_{}", prop.group, prop.value);
}

} // namespace

bool UI_ItemCollection_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    _bgImage = Utilities::FindChild<UI_Image>(this, "BG");
    _cellImage = Utilities::FindChild<UI_Image>(this, "image_Cell_Item");
    _questionMark = Utilities::FindChild(GetGameObject(), "image_QuestionMark");
    _lvText = Utilities::FindChild<UI_Text>(this, "text_Level");
    _rewardButton = Utilities::FindChild<UI_Button>(this, "button_Reward");
    if (_rewardButton) _rewardButton->SetEvent(this, &UI_ItemCollection_Cell::OnButton);
    return true;
}

void UI_ItemCollection_Cell::Set(const BoardItemProperty* prop, bool isSelected) {
    Initialize();
    _prop = prop;
    // Cleared here because UpdateReward can return before it reads the log, and the cell may have
    // held another level.
    _isRewarded = false;
    if (!prop) return;
    if (_bgImage) _bgImage->SetSprite(FeatureUi::Sprite(isSelected ? FRAME_SELECTED : FRAME));
    if (_lvText) _lvText->SetText(fmt::format("Lv.{}", prop->value));
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    _isRegistered = log && log->IsRegisteredItem(prop->group, prop->value);
    // A selected level shows its picture even when unregistered, but UpdateReward tests
    // _isRegistered alone, so viewing it does not offer the reward.
    const bool showPicture = _isRegistered || isSelected;
    if (_cellImage) {
        if (showPicture) _cellImage->SetSprite(FeatureUi::BoardItemSprite(prop->group, prop->value));
        _cellImage->GetGameObject()->SetActive(showPicture);
    }
    if (_questionMark) _questionMark->SetActive(!showPicture);
    UpdateReward();
}

void UI_ItemCollection_Cell::UpdateReward() {
    if (!_rewardButton) return;
    const SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    const bool introduced = simple && simple->Get<bool>(TUTORIAL_FLAG, false);
    // Event groups get no reward button here, and missing SimplePrefs count as not introduced.
    if (!_prop || !_isRegistered || !introduced || FeatureUi::IsEventGroup(_prop->group)) {
        _rewardButton->GetGameObject()->SetActive(false);
        return;
    }
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    _isRewarded = log && log->GetActionCount(GameActionType::COLLECTION_REWARDED, ItemKey(*_prop)) > 0;
    _rewardButton->GetGameObject()->SetActive(!_isRewarded);
}

void UI_ItemCollection_Cell::OnButton() {
    // Stops a second payment if a tap arrives after the claim.
    if (_isRewarded || !_prop) return;
    const RewardItem reward(RewardType::Dia, "", 1);
    if (DataManager* data = Main::Data()) data->AddDia(reward.qty);
    ItemCollector::Collect(reward, FeatureUi::ScreenPosition(_rewardButton), true);
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>())
        log->Action(GameActionType::COLLECTION_REWARDED, ItemKey(*_prop), 1);
    // Runs after the log entry so that it reads a count above 0, hides the button and sets
    // _isRewarded.
    UpdateReward();
}
