#pragma once
/// The save record of today's daily quests: which five, the action count each started from, and the claims.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/Prefs/PrefData.h"
#include "engine/serial/NrbfClass.h"

class DailyQuestSO;
class DateLifeCycle;
class QuestProperty;

/// The day turns at UTC midnight (period "daily_quest"); the quests of a day are drawn with a generator
/// seeded by the device's local date, so one date always gives the same five. Progress counts the quest's
/// action since selection (cumulative count minus the count at selection).
class DailyQuestPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "DailyQuestPrefs";
    static constexpr int TODAY_QUEST_COUNT = 5;
    static constexpr const char* TABLE_PATH = "DataSO/daily_quest";
    static constexpr const char* PERIOD_ID = "daily_quest";

    DailyQuestPrefs();
    ~DailyQuestPrefs() override;
    DailyQuestPrefs(DailyQuestPrefs&&) noexcept;
    DailyQuestPrefs& operator=(DailyQuestPrefs&&) noexcept;

    /// The operations that answer for today bring the day up to date first.
    std::vector<const QuestProperty*> GetTodayQuestProperties();
    const QuestProperty* GetQuestProperty(int id);
    int32_t GetQuestProgress(int id);
    int GetCompletedQuestCount();
    int GetClaimedQuestCount();
    bool IsQuestRewardClaimed(int id) const;
    bool CanClaimReward(int id);
    bool HasClaimableQuest();
    /// Only for one of today's quests that reached its goal; marks the record dirty.
    void ClaimReward(int id);
    bool IsTotalRewardClaimed();
    /// Every one of today's quests claimed, and the total reward not yet.
    bool CanClaimTotalReward();
    void ClaimTotalReward();
    bool IsQuestCompletedEventSent(int id) const;
    void MarkQuestCompletedEventSent(int id);

    const std::vector<int32_t>& TodayQuestIds() const { return _todayQuestIds; }
    /// The seed of the quest draw for the device's local date at this moment.
    static int32_t TodaySeed();

    /// No quests, no claims.
    void Clear() override;

    static const eng::NrbfClass<DailyQuestPrefs>& NrbfDescribe();

private:
    void RefreshDay();
    void SelectTodayQuests();
    bool ReachedGoal(int id);

    std::vector<int32_t> _todayQuestIds;
    std::map<int32_t, int32_t> _questBaseProgress;
    std::map<int32_t, bool> _questRewardClaimed;
    std::map<int32_t, bool> _questCompletedEventSent;
    bool _totalRewardClaimed = false;
    std::shared_ptr<DailyQuestSO> _questSo;
    std::unique_ptr<DateLifeCycle> _dlc;
};
