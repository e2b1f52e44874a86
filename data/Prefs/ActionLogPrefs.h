#pragma once
/// The save record counting every player action under text keys, and the collection registration built on it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/GameActionType.h"
#include "data/Prefs/PrefData.h"
#include "engine/serial/NrbfClass.h"

/// Each action key ("MERGE", "COLLECTION_REGISTER/12_3") has a resettable and a cumulative count; nothing in
/// the game resets the first, so both move together. Every count raises GameEvents::OnGameAction.
class ActionLogPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "ActionLogPrefs";
    static constexpr std::string_view REGISTER_PREFIX = "COLLECTION_REGISTER/";
    static constexpr std::string_view CHARACTER_REGISTER_PREFIX = "COLLECTION_REGISTER/character/";
    static constexpr const char* ITEM_TABLE_PATH = "DataSO/merge_item";
    static constexpr const char* CHARACTER_TABLE_PATH = "DataSO/character";

    ActionLogPrefs();

    /// The action's name alone for an empty key, else name + "/" + key.
    static std::string ActionKey(std::string_view type, std::string_view key);

    /// Adds value to both counts of the action key, raises GameEvents::OnGameAction, marks the record dirty.
    void Action(GameActionType type, std::string_view key, int32_t value);
    void Action(std::string_view type, std::string_view key, int32_t value);

    /// 0 for a key never counted.
    int32_t GetActionCount(GameActionType type, std::string_view key) const;
    int32_t GetActionCount(std::string_view type, std::string_view key) const;
    int32_t GetCumulativeCount(GameActionType type, std::string_view key) const;
    int32_t GetCumulativeCount(std::string_view type, std::string_view key) const;
    /// The resettable count is above 0.
    bool IsActionInvoked(GameActionType type, std::string_view key) const;
    bool IsActionInvoked(std::string_view type, std::string_view key) const;

    /// Set a count without an event; mark the record dirty.
    void SetActionCount(GameActionType type, std::string_view key, int32_t value);
    void SetCumulativeCount(GameActionType type, std::string_view key, int32_t value);
    void ResetAction(std::string_view type, std::string_view key);
    /// Empties the resettable counts (the cumulative ones stay).
    void ResetAllActions();
    /// Empties both maps; marks the record dirty.
    void Clear() override;

    /// Counts COLLECTION_REGISTER "<group>_<value>" and raises GameEvents::OnItemRegistered(group), every
    /// time; also for an item registered before. The first registration sends "te_collection_item_unlock".
    void RegisterItem(int group, int value);
    bool IsRegisteredItem(int group, int value) const;
    bool IsAnyItemRegisteredInGroup(int group) const;
    /// Counts COLLECTION_REGISTER "character/<id>"; the first one sends "te_collection_character_unlock".
    void RegisterCharacter(int id);
    bool IsAnyCharacterRegistered() const;
    int GetRegisteredCharacterCount() const;
    int GetRegisteredItemCount() const;
    /// Some registration (item or character) whose matching COLLECTION_REWARDED count is not above 0.
    bool HasUnrewardedCollection() const;

    static const eng::NrbfClass<ActionLogPrefs>& NrbfDescribe();

private:
    static int32_t CountOf(const std::map<std::string, int32_t>& counts, const std::string& key);
    /// The unlock analytics, while the game's services run; the counts include this registration.
    void SendItemUnlock(int group, int value, bool isFirstInCategory) const;
    void SendCharacterUnlock(int id, bool isFirstInCategory) const;
    /// Counted keys with a resettable count above 0 that begin with the prefix.
    int CountRegistered(std::string_view prefix, std::string_view excluded = {}) const;

    std::map<std::string, int32_t> _actionCounts;
    std::map<std::string, int32_t> _cumulativeCounts;
};
