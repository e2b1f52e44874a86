#pragma once
/// The save record of the customer quests: one state entry per quest ever looked up.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Prefs/CustomerQuestData.h"
#include "data/Prefs/InsertionOrderedMap.h"
#include "data/Prefs/PrefData.h"

/// Entries keep the order in which the quests were first looked up (also across saves).
class CustomerQuestPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "CustomerQuestPrefs";

    CustomerQuestPrefs();

    /// The stored entry; an absent one is created (not opened, no progress), stored and marks the record
    /// dirty.
    CustomerQuestData& GetQuestData(int questId);
    /// Ids of the active entries, in map order.
    std::vector<int> GetActiveQuests() const;
    bool IsActiveExist(int questId) const;
    /// Only a not-opened quest becomes active, with progress 0 (marks the record dirty).
    void StartQuest(int questId);
    /// Progress += amount whatever the state; marks the record dirty.
    void AddQuestProgress(int questId, int amount);
    /// Only an active quest becomes finished, with progress 0 (marks the record dirty).
    void FinishQuest(int questId);
    /// No entries.
    void Clear() override;

    static const eng::NrbfClass<CustomerQuestPrefs>& NrbfDescribe();

private:
    InsertionOrderedMap<int32_t, std::shared_ptr<CustomerQuestData>> _questDatamap;
};
