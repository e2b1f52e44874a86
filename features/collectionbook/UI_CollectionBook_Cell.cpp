/*
 * Shows one collectable and pays its claim. A cell holds either an item row or a character row,
 * never both, and the unused pointer being null is how the other methods tell them apart.
 * Discovery and claim states are read from the action log into two flags, which drive the picture,
 * the question mark and the button. A click pays the reward, reports it, records it in the log and
 * then tells the page and the book through OnCollectionReward.
 */
#include "features/collectionbook/UI_CollectionBook_Cell.h"

#include <fmt/format.h>

#include "data/BoardItemProperty.h"
#include "data/CharacterProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "features/collectionbook/UI_CollectionBook_Section.h"
#include "features/FeatureUi.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemCollector.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

namespace {

// Item 4 of group 12 gives "12_4"; the separator keeps it apart from item 24 of group 1, "1_24".
// Claims are saved under this text, so changing the format would make old claims unclaimed.
std::string ItemKey(int group, int value) {
    return fmt::format("{}_{}", group, value);
}

// The prefix keeps character 7, "character/7", distinct from any item key in the shared log.
std::string CharacterKey(int id) {
    return fmt::format("character/{}", id);
}

} // namespace

bool UI_CollectionBook_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    _itemImage = Utilities::FindChild<UI_Image>(this, "image_Item");
    _questionTr = Utilities::FindChild(GetGameObject(), "image_QuestionMark");
    _levelText = Utilities::FindChild<UI_Text>(this, "text_Level");
    _rewardButton = Utilities::FindChild<UI_Button>(this, "button_Reward");
    return true;
}

// Clears the character pointer, so a cell that showed a character before cannot keep its state or
// key.
void UI_CollectionBook_Cell::Set(const BoardItemProperty* prop, UI_CollectionBook_Section* section) {
    Initialize();
    _boardProp = prop;
    _characterProp = nullptr;
    _section = section;
    if (_itemImage && prop) _itemImage->SetSprite(FeatureUi::BoardItemSprite(prop->group, prop->value));
    if (_rewardButton) {
        // A cell can be filled more than once; clearing first keeps one click from claiming
        // through several handlers.
        _rewardButton->RemoveAllEvents();
        _rewardButton->SetEvent(this, &UI_CollectionBook_Cell::OnClickReward);
    }
    UpdateUI();
}

void UI_CollectionBook_Cell::SetCharacter(const CharacterProperty* prop, UI_CollectionBook_Section* section) {
    Initialize();
    // UpdateUI and OnClickReward test the item pointer first, so a stale one would win over the
    // character.
    _boardProp = nullptr;
    _characterProp = prop;
    _section = section;
    if (_itemImage && prop) _itemImage->SetSprite(FeatureUi::Sprite(prop->resourceAddress));
    if (_rewardButton) {
        _rewardButton->RemoveAllEvents();
        _rewardButton->SetEvent(this, &UI_CollectionBook_Cell::OnClickReward);
    }
    UpdateUI();
}

// Rereads both flags from the log. With no log or no row they stay false, which leaves the
// question mark showing and the button hidden.
void UI_CollectionBook_Cell::UpdateUI() {
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    _isRegistered = false;
    _isRewarded = false;
    if (log && _boardProp) {
        // Item discoveries have their own lookup by group and value, while characters are counted
        // under a text key; claims of both kinds are counted under text keys.
        _isRegistered = log->IsRegisteredItem(_boardProp->group, _boardProp->value);
        _isRewarded = log->GetActionCount(GameActionType::COLLECTION_REWARDED,
                                          ItemKey(_boardProp->group, _boardProp->value)) > 0;
        if (_levelText) {
            _levelText->GetGameObject()->SetActive(true);
            _levelText->SetText(fmt::format("no.{}", _boardProp->value));
        }
    } else if (log && _characterProp) {
        _isRegistered =
            log->GetActionCount(GameActionType::COLLECTION_REGISTER, CharacterKey(_characterProp->id)) > 0;
        _isRewarded =
            log->GetActionCount(GameActionType::COLLECTION_REWARDED, CharacterKey(_characterProp->id)) > 0;
        // Characters have no level, and the label may still be showing from an item.
        if (_levelText) _levelText->GetGameObject()->SetActive(false);
    }
    if (_itemImage) _itemImage->GetGameObject()->SetActive(_isRegistered);
    if (_questionTr) _questionTr->SetActive(!_isRegistered);
    // The button shows only between discovery and claim: registered and not yet rewarded.
    if (_rewardButton) _rewardButton->GetGameObject()->SetActive(_isRegistered && !_isRewarded);
}

void UI_CollectionBook_Cell::OnClickReward() {
    // Stops a second click from paying twice, and guarantees that one of the two rows is set for
    // the code below.
    if (_isRewarded || (!_boardProp && !_characterProp)) return;
    const RewardItem reward(rewardType, "", 1);
    if (DataManager* data = Main::Data()) data->AddRewardItem(reward);
    ItemCollector::Collect(reward, FeatureUi::ScreenPosition(_rewardButton), true);
    // The item pointer decides the kind. A character passes its id as the group and 0 as the
    // value, and its key is later built from that id alone.
    const bool isCharacter = _boardProp == nullptr;
    const int group = isCharacter ? _characterProp->id : _boardProp->group;
    const int value = isCharacter ? 0 : _boardProp->value;
    SendItemRewardEvent(group, value, isCharacter, reward);
    // This entry is what makes the claim one-time: UpdateUI reads it back and would offer the
    // reward again without it.
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>())
        log->Action(GameActionType::COLLECTION_REWARDED,
                    isCharacter ? CharacterKey(group) : ItemKey(group, value), 1);
    // Set before the event is raised, because the handlers look for cells that can still be
    // claimed and must not find this one.
    _isRewarded = true;
    GameEvents::OnCollectionReward.Raise();
    UpdateUI();
}

// Static and given plain values, so it reads nothing from the cell. Without an event manager or
// item table no event is sent, but the claim itself goes on.
void UI_CollectionBook_Cell::SendItemRewardEvent(int group, int value, bool isCharacter,
                                                 const RewardItem& reward) {
    EventManager* events = Main::Event();
    DataManager* data = Main::Data();
    const ItemDataSO* items = data ? data->ItemDataSo() : nullptr;
    if (!events || !items) return;
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    // Without a log every item counts as undiscovered, so the totals can still be computed.
    auto isRegistered = [log](int g, int v) { return log && log->IsRegisteredItem(g, v); };
    int registered = 0, total = 0;
    items->GetCollectionRegistrationInfo(isRegistered, registered, total);
    sdk::Properties props;
    if (isCharacter)
        props["item_id"] = group;
    else
        props["item_id"] = ItemKey(group, value);
    const sdk::Properties rewardProps = events->GetRewardDictionary(reward);
    // Merged after the id, so a reward property of the same name would replace it; the collection
    // figures below are written last and win.
    for (const auto& [k, v] : rewardProps.items())
        props[k] = v;
    props["collection_unlocked_count"] = registered;
    // 30 discovered of 120 gives 0.25; an empty collection gives 0 instead of dividing by zero.
    props["collection_progress_rate"] = total > 0 ? float(registered) / float(total) : 0.0f;
    props["remaining_group_items"] = items->GetGroupRemainingCount(group, isRegistered);
    events->SendEvent("te_collection_reward_claim", props);
}
