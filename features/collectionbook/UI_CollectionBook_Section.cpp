/*
 * Builds a section's cells from item levels or from characters, and for an item group pays an
 * energy reward once its cells are all rewarded. The Set overloads and SetCharacter replace the
 * data lists and cells. For items the work then flows into CheckTotalReward, which also runs on
 * OnCollectionReward while the section is enabled. That method redraws the progress and, when the
 * group is complete, grants the energy, sends the event and writes an action log entry. The log
 * entry is what stops a second payment, so its key must stay the same for a group.
 */
#include "features/collectionbook/UI_CollectionBook_Section.h"

#include <algorithm>
#include <fmt/format.h>

#include "board/energy/EnergyManager.h"
#include "data/BoardItemProperty.h"
#include "data/CharacterProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "features/collectionbook/UI_CollectionBook_Cell.h"
#include "features/FeatureUi.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemCollector.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

namespace {

// The claimed tint halves the reward image's colours and keeps it opaque; white shows the image
// unchanged.
constexpr eng::Color CLAIMED_TINT{0.5f, 0.5f, 0.5f, 1};
constexpr eng::Color WHITE{1, 1, 1, 1};

} // namespace

// The child lookups run only when the base call returns true. Set and SetCharacter call this every
// time and ignore the result, so a section can be filled before anything else has initialised it.
bool UI_CollectionBook_Section::Initialize() {
    if (!UI::Initialize()) return false;
    _titleText = Utilities::FindChild<UI_Text>(this, "text_Title");
    if (eng::GameObject* items = Utilities::FindChild(GetGameObject(), "Items"))
        _itemRoot = &items->GetTransform();
    _rewardCompleteTr = Utilities::FindChild(GetGameObject(), "Complete");
    _progressText = Utilities::FindChild<UI_Text>(this, "text_Progress");
    _rewardImage = Utilities::FindChild<UI_Image>(this, "image_Reward");
    _rewardQtyText = Utilities::FindChild<UI_Text>(this, "text_RewardQty");
    _checkTr = Utilities::FindChild(GetGameObject(), "check");
    return true;
}

void UI_CollectionBook_Section::OnEnable() {
    UI::OnEnable();
    // Removing first keeps a single subscription even if the section is enabled twice in a row; a
    // double one would run the reward check twice per event.
    GameEvents::OnCollectionReward.Remove(this, &UI_CollectionBook_Section::CheckTotalReward);
    GameEvents::OnCollectionReward.Add(this, &UI_CollectionBook_Section::CheckTotalReward);
}

void UI_CollectionBook_Section::OnDisable() {
    // A disabled section misses reward events, but filling it with items through Set runs the
    // check directly.
    GameEvents::OnCollectionReward.Remove(this, &UI_CollectionBook_Section::CheckTotalReward);
}

void UI_CollectionBook_Section::Set(int group, const std::vector<const BoardItemProperty*>& properties) {
    Initialize();
    // The group is stored before the cells are built because the inner Set ends in
    // CheckTotalReward, which makes its log key from _group.
    _group = group;
    Set(properties);
    const bool anyRegistered =
        std::ranges::any_of(_cells, [](const UI_CollectionBook_Cell* cell) { return cell->IsRegistered(); });
    // The group's name stays hidden behind question marks until at least one of its cells is
    // registered. The cells must exist by now, so this follows the inner Set.
    if (_titleText) _titleText->SetText(anyRegistered ? FeatureUi::ItemGroupName(group) : "???");
}

// Keeps the current _group, so a caller using this overload directly gets the reward of whatever
// group was set before, or none while it is 0.
void UI_CollectionBook_Section::Set(const std::vector<const BoardItemProperty*>& properties) {
    Initialize();
    _properties = properties;
    // A leftover character list would make CheckTotalReward return early when a section that
    // showed characters is reused for items.
    _characterProperties.clear();
    _cells = GenerateCellsFromData().GenerateUI<const BoardItemProperty*, UI_CollectionBook_Cell>(
        _properties, _itemRoot, [this](const BoardItemProperty* const& level, UI_CollectionBook_Cell* cell) {
            cell->Set(level, this);
        });
    if (_rewardCompleteTr) _rewardCompleteTr->SetActive(true);
    // Comes last, since the check counts the new cells and takes the amount from the new
    // properties.
    CheckTotalReward();
}

void UI_CollectionBook_Section::SetCharacter(const std::vector<const CharacterProperty*>& properties) {
    Initialize();
    // Group 0 stands for no item group and turns the group reward off in CheckTotalReward, as does
    // a non-empty character list.
    _group = 0;
    _properties.clear();
    _characterProperties = properties;
    _cells = GenerateCellsFromData().GenerateUI<const CharacterProperty*, UI_CollectionBook_Cell>(
        _characterProperties, _itemRoot,
        [this](const CharacterProperty* const& character, UI_CollectionBook_Cell* cell) {
            cell->SetCharacter(character, this);
        });
    // The first character decides the title for the whole list; an empty list gets the protagonist
    // title.
    const bool customers = !_characterProperties.empty() &&
                           _characterProperties.front()->characterType == CharacterType::Customer;
    if (_titleText)
        _titleText->SetText(
            FeatureUi::General(customers ? "collection_characters" : "collection_protagonist"));
    if (_rewardCompleteTr) _rewardCompleteTr->SetActive(false);
}

bool UI_CollectionBook_Section::AnyRewardableCell() const {
    return std::ranges::any_of(_cells, [](const UI_CollectionBook_Cell* cell) { return cell->CanReward(); });
}

// Group 3 gives "collection_total_reward/3". Claims are looked up by this text, so changing the
// prefix would make paid groups look unpaid.
std::string UI_CollectionBook_Section::TotalRewardKey() const {
    return fmt::format("{}{}", TOTAL_REWARD_PREFIX, _group);
}

int64_t UI_CollectionBook_Section::GetRewardAmount(const BoardItemProperty* firstLevel) {
    if (!firstLevel) return 0;
    switch (firstLevel->itemType) {
    case ItemType::Origin:
        // A first level of type Origin is worth 10 when its destroy flag is set and 100 otherwise.
        return firstLevel->destroy ? 10 : 100;
    case ItemType::A:
        return 20;
    case ItemType::B:
        return 30;
    case ItemType::C:
        return 40;
    case ItemType::MagicTool:
        return 10;
    case ItemType::Consumable:
        return 20;
    case ItemType::CustomerQuest:
        return 10;
    default:
        return 0;
    }
}

// An empty property list passes null on, which yields 0.
int64_t UI_CollectionBook_Section::GetRewardAmount() const {
    return GetRewardAmount(_properties.empty() ? nullptr : _properties.front());
}

void UI_CollectionBook_Section::CheckTotalReward() {
    if (skipTotalReward || _group == 0 || !_characterProperties.empty()) return;
    const int rewarded =
        int(std::ranges::count_if(_cells, [](const UI_CollectionBook_Cell* c) { return c->IsRewarded(); }));
    if (_progressText) _progressText->SetText(fmt::format("{} / {}", rewarded, _cells.size()));
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    const std::string key = TotalRewardKey();
    const bool claimed = log && log->GetActionCount(GameActionType::COLLECTION_REWARDED, key) > 0;
    const int64_t amount = GetRewardAmount();
    // Used twice: first for the state found in the log, then again right after a payment, so the
    // check mark appears without another pass.
    auto showClaimed = [this](bool isClaimed) {
        if (_rewardImage) _rewardImage->SetColor(isClaimed ? CLAIMED_TINT : WHITE);
        if (_checkTr) _checkTr->SetActive(isClaimed);
    };
    showClaimed(claimed);
    if (_rewardQtyText) _rewardQtyText->SetText(std::to_string(amount));
    // The empty test matters because 0 rewarded of 0 cells would otherwise count as complete. With
    // 4 of 5 cells rewarded it stops here, and without a log nothing is paid, as the claim could
    // not be recorded.
    if (claimed || _cells.empty() || rewarded < int(_cells.size()) || !log) return;

    if (EnergyManager* energy = Main::Energy()) energy->AddEnergy(amount);
    const RewardItem reward(RewardType::Energy, "", amount);
    ItemCollector::Collect(reward, FeatureUi::ScreenPosition(_rewardImage), true);
    SendGroupReward(_group, reward);
    // From here on the count under this key is above zero, so later calls see the group as claimed
    // and return before paying.
    log->Action(GameActionType::COLLECTION_REWARDED, key, 1);
    showClaimed(true);
}

void UI_CollectionBook_Section::SendGroupReward(int group, const RewardItem& reward) {
    EventManager* events = Main::Event();
    DataManager* data = Main::Data();
    if (!events || !data || !data->ItemDataSo()) return;
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    int registered = 0, total = 0;
    // The counter fills both totals through references. Without a log the callback answers false
    // for every item it is asked about.
    data->ItemDataSo()->GetCollectionRegistrationInfo(
        [log](int g, int v) { return log && log->IsRegisteredItem(g, v); }, registered, total);
    LocalizationManager* locale = Main::Locale();
    sdk::Properties props;
    props["group_id"] = group;
    props["group_name"] = locale ? locale->GetItemGroupKr(group) : std::string();
    const sdk::Properties rewardProps = events->GetRewardDictionary(reward);
    // Reward entries are copied after the group fields and before the counts, so on an equal key
    // the reward replaces the former and the counts replace the reward.
    for (const auto& [k, v] : rewardProps.items())
        props[k] = v;
    props["collection_unlocked_count"] = registered;
    // The casts keep the fraction: 30 of 120 gives 0.25, where integer division would give 0. A
    // total of 0 reports 0 instead of dividing by it.
    props["collection_progress_rate"] = total > 0 ? float(registered) / float(total) : 0.0f;
    events->SendEvent("te_collection_group_reward_claim", props);
}
