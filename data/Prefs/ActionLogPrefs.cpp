/*
 * Counts actions in two sorted maps from text key to number, one resettable and one cumulative.
 * Action is the path that adds to both, raises the game event and then marks the record changed.
 * Collection registration has no storage of its own: an item or character is registered when its
 * key has a resettable count above 0, so the collection queries scan the keys by prefix. The first
 * registration also sends an analytics event, whose totals are read back from those counts.
 */
#include "data/Prefs/ActionLogPrefs.h"

#include <fmt/format.h>

#include "data/CharacterDataSO.h"
#include "data/ItemDataSO.h"
#include "data/LoadTable.h"
#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/RunningServices.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/utilities/Enums.h"

namespace {

/// Counters wrap like the saved 32-bit integers they are, never overflow.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 + 1 gives
    // -2147483648.
    return int32_t(uint32_t(a) + uint32_t(b));
}

std::string ItemKey(int group, int value) {
    return fmt::format("{}_{}", group, value);
}

float Rate(int part, int total) {
    // An empty or unloaded table has a total of 0 and yields 0 instead of a division by zero; 3 of
    // 12 yields 0.25.
    return total > 0 ? float(part) / float(total) : 0.0f;
}

} // namespace

ActionLogPrefs::ActionLogPrefs() : PrefData(KEY) {
    Clear();
}

std::string ActionLogPrefs::ActionKey(std::string_view type, std::string_view key) {
    std::string result(type);
    if (!key.empty()) {
        result += '/';
        result += key;
    }
    return result;
}

void ActionLogPrefs::Action(GameActionType type, std::string_view key, int32_t value) {
    Action(Enums::ToString(type), key, value);
}

void ActionLogPrefs::Action(std::string_view type, std::string_view key, int32_t value) {
    const std::string actionKey = ActionKey(type, key);
    // Indexing creates a missing key at 0, so a first action with value 5 leaves both counts at 5.
    // Both are updated before the event is raised, so a handler never sees one without the other.
    int32_t& count = _actionCounts[actionKey];
    count = WrappingAdd(count, value);
    int32_t& cumulative = _cumulativeCounts[actionKey];
    cumulative = WrappingAdd(cumulative, value);
    // Handlers may read the counts and count further actions.
    GameEvents::OnGameAction.Raise();
    OnChanged();
}

int32_t ActionLogPrefs::CountOf(const std::map<std::string, int32_t>& counts, const std::string& key) {
    // Uses find and not indexing, so asking about an unknown key adds no entry to the saved map.
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

int32_t ActionLogPrefs::GetActionCount(GameActionType type, std::string_view key) const {
    return GetActionCount(Enums::ToString(type), key);
}

int32_t ActionLogPrefs::GetActionCount(std::string_view type, std::string_view key) const {
    return CountOf(_actionCounts, ActionKey(type, key));
}

int32_t ActionLogPrefs::GetCumulativeCount(GameActionType type, std::string_view key) const {
    return GetCumulativeCount(Enums::ToString(type), key);
}

int32_t ActionLogPrefs::GetCumulativeCount(std::string_view type, std::string_view key) const {
    return CountOf(_cumulativeCounts, ActionKey(type, key));
}

bool ActionLogPrefs::IsActionInvoked(GameActionType type, std::string_view key) const {
    return GetActionCount(type, key) > 0;
}

bool ActionLogPrefs::IsActionInvoked(std::string_view type, std::string_view key) const {
    return GetActionCount(type, key) > 0;
}

void ActionLogPrefs::SetActionCount(GameActionType type, std::string_view key, int32_t value) {
    // Touches the resettable count alone, so the two counts of a key can differ afterwards.
    _actionCounts[ActionKey(Enums::ToString(type), key)] = value;
    OnChanged();
}

void ActionLogPrefs::SetCumulativeCount(GameActionType type, std::string_view key, int32_t value) {
    _cumulativeCounts[ActionKey(Enums::ToString(type), key)] = value;
    OnChanged();
}

void ActionLogPrefs::ResetAction(std::string_view type, std::string_view key) {
    // The key stays in the map with count 0, where ResetAllActions removes it. Readers treat both
    // alike, since they test for a count above 0.
    _actionCounts[ActionKey(type, key)] = 0;
    OnChanged();
}

void ActionLogPrefs::ResetAllActions() {
    _actionCounts.clear();
    OnChanged();
}

void ActionLogPrefs::Clear() {
    _actionCounts.clear();
    _cumulativeCounts.clear();
    OnChanged();
}

void ActionLogPrefs::RegisterItem(int group, int value) {
    // Both answers must be taken before Action, which makes them true for this item and its group.
    const bool wasRegistered = IsRegisteredItem(group, value);
    const bool anyInGroup = IsAnyItemRegisteredInGroup(group);
    Action(GameActionType::COLLECTION_REGISTER, ItemKey(group, value), 1);
    // Runs after Action so that the totals include this item. If 12_3 is the first of group 12, it
    // is sent as first in its category; 12_4 later is sent as not first; a repeated 12_3 sends
    // nothing.
    if (!wasRegistered) SendItemUnlock(group, value, !anyInGroup);
    GameEvents::OnItemRegistered.Raise(group);
}

void ActionLogPrefs::SendItemUnlock(int group, int value, bool isFirstInCategory) const {
    EventManager* events = RunningServices::Events();
    // Leaves before the table is loaded, so no work is done when there is nowhere to send the
    // event.
    if (!events) return;
    const LocalizationManager* locale = RunningServices::Locale();
    int registered = 0;
    int total = 0;
    // If the table cannot be loaded, both numbers stay 0 and the event still goes out with a rate
    // of 0.
    if (auto items = LoadTable<ItemDataSO>(ITEM_TABLE_PATH))
        items->GetCollectionRegistrationInfo([this](int g, int v) { return IsRegisteredItem(g, v); },
                                             registered, total);
    sdk::Properties properties = sdk::Properties::object();
    properties["item_id"] = ItemKey(group, value);
    properties["item_name"] = locale ? locale->GetOnlyItemNameKr(group, value) : std::string();
    properties["item_category"] = locale ? locale->GetItemGroupKr(group) : std::string();
    properties["item_merge_level"] = value;
    properties["collection_total_count"] = total;
    properties["collection_unlocked_count"] = registered;
    properties["collection_progress_rate"] = Rate(registered, total);
    properties["is_first_unlock_in_category"] = isFirstInCategory;
    events->SendEvent("te_collection_item_unlock", properties);
}

bool ActionLogPrefs::IsRegisteredItem(int group, int value) const {
    return GetActionCount(GameActionType::COLLECTION_REGISTER, ItemKey(group, value)) > 0;
}

bool ActionLogPrefs::IsAnyItemRegisteredInGroup(int group) const {
    // The underscore keeps group 1 apart from group 12.
    return CountRegistered(std::string(REGISTER_PREFIX) + std::to_string(group) + "_") > 0;
}

void ActionLogPrefs::RegisterCharacter(int id) {
    const std::string key = fmt::format("character/{}", id);
    // Read before Action for the same reason as in RegisterItem: afterwards the count would
    // include this registration.
    const int32_t before = GetActionCount(GameActionType::COLLECTION_REGISTER, key);
    const bool anyCharacter = IsAnyCharacterRegistered();
    Action(GameActionType::COLLECTION_REGISTER, key, 1);
    if (before < 1) SendCharacterUnlock(id, !anyCharacter);
}

void ActionLogPrefs::SendCharacterUnlock(int id, bool isFirstInCategory) const {
    EventManager* events = RunningServices::Events();
    if (!events) return;
    const LocalizationManager* locale = RunningServices::Locale();
    int registered = 0;
    int total = 0;
    // The table decides which ids are asked about; the lambda only answers whether one has a count
    // above 0, using the same "character/<id>" key that RegisterCharacter writes.
    if (auto characters = LoadTable<CharacterDataSO>(CHARACTER_TABLE_PATH))
        characters->GetCollectionRegistrationInfo(
            [this](int character) {
                return GetActionCount(GameActionType::COLLECTION_REGISTER,
                                      fmt::format("character/{}", character)) > 0;
            },
            registered, total);
    sdk::Properties properties = sdk::Properties::object();
    properties["character_id"] = id;
    properties["character_name"] =
        locale ? locale->GetKr(LocaleTable::Character, fmt::format("character_name_{}", id)) : std::string();
    properties["character_category"] = id < 3 ? "collection_characters" : "collection_protagonist";
    properties["collection_total_count"] = total;
    properties["collection_unlock_count"] = registered;
    properties["collection_progress_rate"] = Rate(registered, total);
    properties["is_first_unlock_in_category"] = isFirstInCategory;
    events->SendEvent("te_collection_character_unlock", properties);
}

bool ActionLogPrefs::IsAnyCharacterRegistered() const {
    return GetRegisteredCharacterCount() > 0;
}

int ActionLogPrefs::GetRegisteredCharacterCount() const {
    return CountRegistered(CHARACTER_REGISTER_PREFIX);
}

int ActionLogPrefs::GetRegisteredItemCount() const {
    // Character keys also begin with the general register prefix, so they have to be left out to
    // count items alone.
    return CountRegistered(REGISTER_PREFIX, CHARACTER_REGISTER_PREFIX);
}

int ActionLogPrefs::CountRegistered(std::string_view prefix, std::string_view excluded) const {
    int count = 0;
    // Sorted keys put those sharing a prefix side by side, so the scan starts at the first
    // candidate and stops at the first mismatch. For group 1 the prefix ends in "1_": the key for
    // 12_3 sorts before it, as "2" comes before "_", and is never visited.
    for (auto it = _actionCounts.lower_bound(std::string(prefix));
         it != _actionCounts.end() && std::string_view(it->first).starts_with(prefix); ++it) {
        // Skips and does not stop, because excluded keys lie inside the scanned range and wanted
        // ones may follow.
        if (!excluded.empty() && std::string_view(it->first).starts_with(excluded)) continue;
        if (it->second > 0) ++count;
    }
    return count;
}

bool ActionLogPrefs::HasUnrewardedCollection() const {
    // Built once, since the name of the enum value does not change.
    static const std::string rewarded = Enums::ToString(GameActionType::COLLECTION_REWARDED) + "/";
    for (auto it = _actionCounts.lower_bound(std::string(REGISTER_PREFIX));
         it != _actionCounts.end() && std::string_view(it->first).starts_with(REGISTER_PREFIX); ++it) {
        if (it->second <= 0) continue;
        // Swaps the prefix and keeps the rest, so the registration of 12_3 is matched with the
        // reward key ending in "/12_3". This holds for characters too, as their "character/<id>"
        // part is kept whole.
        const std::string twin = rewarded + it->first.substr(REGISTER_PREFIX.size());
        // A reward key that was never counted reads as 0, so it means unrewarded just like a reset
        // one.
        if (CountOf(_actionCounts, twin) <= 0) return true;
    }
    return false;
}

const eng::NrbfClass<ActionLogPrefs>& ActionLogPrefs::NrbfDescribe() {
    // KEY serves both as the record's key and as its class name in the serialised data, so
    // changing it affects both.
    static const auto c = eng::NrbfClass<ActionLogPrefs>(KEY, GAME_LIBRARY)
                              .Field("_actionCounts", &ActionLogPrefs::_actionCounts)
                              .Field("_cumulativeCounts", &ActionLogPrefs::_cumulativeCounts);
    return c;
}
