#pragma once
/// Runs the customer quests of the board: opens them as the order waves advance, counts the quest items
/// handed in and answers the quest screens about goals and claims (the screens grant the rewards).
#include <functional>
#include <memory>
#include <vector>

#include "frame/managers/ContentManager.h"

class CustomerQuestPrefs;
class CustomerQuestProperty;
class CustomerQuestSO;

/// Lookups by id take the first row of that id in table order. Lookups by generator or item group prefer the
/// row whose quest is active, so a later quest on the same generator or group also runs.
class CustomerQuestManager : public ContentManager {
public:
    static constexpr const char* TABLE_PATH = "DataSO/customer_quest";

    CustomerQuestManager() = default;
    ~CustomerQuestManager() override;

    /// First call only: takes the record and the table, answers the board's quest questions and follows
    /// the wave starts.
    bool Initialize() override;
    void Clear() override { ContentManager::Clear(); }

    /// On a wave start: the first row (table order) whose trigger wave is reached and which has not been
    /// opened yet opens, with its start popup.
    void CheckCustomerQuest();
    void StartQuest(int questId);
    const CustomerQuestProperty* GetQuestProperty(int questId) const;
    /// The active quest of that item group, else the first row of it; null when none.
    const CustomerQuestProperty* GetQuestPropertyByGroup(int group) const;
    /// row = the active quest of that generator, else its first row (null when none); true when the row is
    /// active.
    bool TryGetActiveQuest(int group, const CustomerQuestProperty*& row) const;
    std::vector<int> GetActiveQuests() const;
    int GetProgress(int questId) const;
    /// +1 for an active quest that the table has; otherwise nothing.
    void AddProgress(int questId);
    int GetTotalGoalCount(int questId) const;
    int GetCompletedGoalCount(int questId) const;
    bool AnyUnclaimed(int questId) const;
    bool CanClaimGoalReward(int questId, int goalIndex) const;
    bool IsGoalRewardClaimed(int questId, int goalIndex) const;
    /// Records the claim when it may be claimed (the caller has granted the reward); else a warning.
    void ClaimGoalReward(int questId, int goalIndex);
    /// Active, and every goal reached and claimed (true for an active quest without goals).
    bool IsAllClaimed(int questId) const;
    void FinishQuest(int questId);

    /// Opens the quest popup on a quest (start view when isStart); set by the board-scene screen. Unset: the
    /// quest still opens, with a log line.
    void SetOpenQuestPopup(std::function<void(int questId, bool isStart)> open) {
        _openPopup = std::move(open);
    }

private:
    bool IsActive(int questId) const;

    CustomerQuestPrefs* _prefs = nullptr;
    std::shared_ptr<CustomerQuestSO> _customerQuestSO;
    std::function<void(int, bool)> _openPopup;
};
