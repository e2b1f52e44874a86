/*
 * Draws the day's quests from the quest table and measures each one against the action log.
 * Queries about the whole day call RefreshDay, which runs SelectTodayQuests when the day is over;
 * that replaces ids, baselines and flags together. Calls for a single id, such as
 * GetQuestProgress, CanClaimReward and ClaimReward, do not refresh and work on the selection as it
 * stands. The table and the period object are created on first use and are not saved.
 */
#include "data/Prefs/DailyQuestPrefs.h"

#include <algorithm>

#include "data/DailyQuestSO.h"
#include "data/LoadTable.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/LegacyRandom.h"
#include "frame/utilities/DateLifeCycle.h"

namespace {

// Gives 0 when there is no action log record, so baselines and progress can still be computed.
int32_t CumulativeCount(GameActionType action) {
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    return log ? log->GetCumulativeCount(action, "") : 0;
}

} // namespace

DailyQuestPrefs::DailyQuestPrefs() : PrefData(KEY) {
    Clear();
}

// Defined here because the header only forward-declares DateLifeCycle, and the unique_ptr needs
// the complete type to destroy it.
DailyQuestPrefs::~DailyQuestPrefs() = default;
DailyQuestPrefs::DailyQuestPrefs(DailyQuestPrefs&&) noexcept = default;
DailyQuestPrefs& DailyQuestPrefs::operator=(DailyQuestPrefs&&) noexcept = default;

int32_t DailyQuestPrefs::TodaySeed() {
    // Cutting the local time back to midnight gives the same seed at any hour of one local date.
    const int64_t localMidnight =
        eng::Calendar::StartOfDay(eng::Calendar::ToLocal(eng::UtcClock::NowTicks()));
    // Drops the top two bits, which hold the kind of the time value, so that they do not influence
    // the seed.
    const uint64_t ticks = uint64_t(localMidnight) & 0x3FFF'FFFF'FFFF'FFFFull;
    // Folds the upper half into the lower one: ticks of 0x0000000500000003 give 3 ^ 5 = 6.
    return int32_t(uint32_t(ticks) ^ uint32_t(ticks >> 32));
}

void DailyQuestPrefs::RefreshDay() {
    if (!_dlc) _dlc = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, PERIOD_ID);
    // An empty selection is treated like an expired day, so a new or cleared record gets its
    // quests even while the stored period still runs.
    if (_dlc->CheckExpired() || _todayQuestIds.empty()) {
        SelectTodayQuests();
        _dlc->RefreshEndDate();
    }
}

void DailyQuestPrefs::SelectTodayQuests() {
    if (!_questSo) _questSo = LoadTable<DailyQuestSO>(TABLE_PATH);
    std::vector<std::pair<int32_t, int32_t>> draws; // (number, id) in candidate order
    if (_questSo) {
        // Every daily quest draws one number and the sort by number shuffles them: (70, 11), (20,
        // 12), (50, 13) come out as 12, 13, 11. Rows of other types draw no number, so they do not
        // shift the sequence.
        eng::LegacyRandom random(TodaySeed());
        for (const auto& [id, row] : _questSo->properties)
            if (row && row->questType == QuestType::Daily) draws.emplace_back(random.Next(), id);
    }
    // Stable, so that equal numbers keep the candidate order and the same seed and table give the
    // same result.
    std::stable_sort(draws.begin(), draws.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    _todayQuestIds.clear();
    // Takes the first five, or all of them when the table has fewer daily quests.
    for (size_t i = 0; i < draws.size() && i < size_t(TODAY_QUEST_COUNT); ++i)
        _todayQuestIds.push_back(draws[i].second);
    _totalRewardClaimed = false;
    _questBaseProgress.clear();
    _questRewardClaimed.clear();
    _questCompletedEventSent.clear();
    for (int32_t id : _todayQuestIds) {
        const QuestProperty* row = GetQuestProperty(id);
        if (!row) continue;
        // The baseline for GetQuestProgress: with 40 actions counted at selection, a later count
        // of 43 means progress 3.
        _questBaseProgress[id] = CumulativeCount(row->actionType);
        _questRewardClaimed[id] = false;
        _questCompletedEventSent[id] = false;
    }
    OnChanged();
}

std::vector<const QuestProperty*> DailyQuestPrefs::GetTodayQuestProperties() {
    RefreshDay();
    std::vector<const QuestProperty*> rows;
    // Ids without a table row are left out, so the result can be shorter than TodayQuestIds.
    for (int32_t id : _todayQuestIds)
        if (const QuestProperty* row = GetQuestProperty(id)) rows.push_back(row);
    return rows;
}

const QuestProperty* DailyQuestPrefs::GetQuestProperty(int id) {
    if (!_questSo) _questSo = LoadTable<DailyQuestSO>(TABLE_PATH);
    return _questSo ? _questSo->GetProperty(id) : nullptr;
}

int32_t DailyQuestPrefs::GetQuestProgress(int id) {
    const QuestProperty* row = GetQuestProperty(id);
    if (!row) return 0;
    auto base = _questBaseProgress.find(id);
    // Without a baseline the whole cumulative count is taken as progress.
    const int32_t start = base == _questBaseProgress.end() ? 0 : base->second;
    // Subtracting as unsigned gives the right distance even when the counter wrapped in between:
    // from 2147483646 to -2147483647 is 3.
    return int32_t(uint32_t(CumulativeCount(row->actionType)) - uint32_t(start));
}

bool DailyQuestPrefs::ReachedGoal(int id) {
    const QuestProperty* row = GetQuestProperty(id);
    // A quest without a table row does not reach its goal, so it can be neither claimed nor
    // counted as completed.
    return row && int64_t(GetQuestProgress(id)) >= int64_t(row->goal);
}

int DailyQuestPrefs::GetCompletedQuestCount() {
    RefreshDay();
    return int(
        std::count_if(_todayQuestIds.begin(), _todayQuestIds.end(), [&](int id) { return ReachedGoal(id); }));
}

int DailyQuestPrefs::GetClaimedQuestCount() {
    RefreshDay();
    // The claim flag alone is not enough; the goal is tested again against the current count.
    return int(std::count_if(_todayQuestIds.begin(), _todayQuestIds.end(),
                             [&](int id) { return ReachedGoal(id) && IsQuestRewardClaimed(id); }));
}

bool DailyQuestPrefs::IsQuestRewardClaimed(int id) const {
    auto it = _questRewardClaimed.find(id);
    return it != _questRewardClaimed.end() && it->second;
}

bool DailyQuestPrefs::CanClaimReward(int id) {
    return ReachedGoal(id) && !IsQuestRewardClaimed(id);
}

bool DailyQuestPrefs::HasClaimableQuest() {
    RefreshDay();
    return std::any_of(_todayQuestIds.begin(), _todayQuestIds.end(),
                       [&](int id) { return CanClaimReward(id); });
}

void DailyQuestPrefs::ClaimReward(int id) {
    // Keeps flags for quests outside today's selection out of the map. An earlier claim is not
    // rejected here; CanClaimReward answers that.
    if (std::find(_todayQuestIds.begin(), _todayQuestIds.end(), id) == _todayQuestIds.end()) return;
    if (!ReachedGoal(id)) return;
    _questRewardClaimed[id] = true;
    OnChanged();
}

bool DailyQuestPrefs::IsTotalRewardClaimed() {
    RefreshDay();
    return _totalRewardClaimed;
}

bool DailyQuestPrefs::CanClaimTotalReward() {
    RefreshDay();
    // The empty case needs its own test, since all_of is true for an empty range.
    if (_totalRewardClaimed || _todayQuestIds.empty()) return false;
    return std::all_of(_todayQuestIds.begin(), _todayQuestIds.end(),
                       [&](int id) { return ReachedGoal(id) && IsQuestRewardClaimed(id); });
}

void DailyQuestPrefs::ClaimTotalReward() {
    // This check also refreshes the day, so a call after the day has turned is judged by the new
    // quests, not yesterday's claims.
    if (!CanClaimTotalReward()) return;
    _totalRewardClaimed = true;
    OnChanged();
}

bool DailyQuestPrefs::IsQuestCompletedEventSent(int id) const {
    auto it = _questCompletedEventSent.find(id);
    return it != _questCompletedEventSent.end() && it->second;
}

void DailyQuestPrefs::MarkQuestCompletedEventSent(int id) {
    // Accepts any id; the flags last until the next selection clears them.
    _questCompletedEventSent[id] = true;
    OnChanged();
}

// Leaves the period alone; the empty id list is what makes the next RefreshDay select again.
void DailyQuestPrefs::Clear() {
    _totalRewardClaimed = false;
    _todayQuestIds.clear();
    _questBaseProgress.clear();
    _questRewardClaimed.clear();
    _questCompletedEventSent.clear();
}

const eng::NrbfClass<DailyQuestPrefs>& DailyQuestPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<DailyQuestPrefs>(KEY, GAME_LIBRARY)
                              .Field("_todayQuestIds", &DailyQuestPrefs::_todayQuestIds)
                              .Field("_questBaseProgress", &DailyQuestPrefs::_questBaseProgress)
                              .Field("_questRewardClaimed", &DailyQuestPrefs::_questRewardClaimed)
                              .Field("_questCompletedEventSent", &DailyQuestPrefs::_questCompletedEventSent)
                              .Field("_totalRewardClaimed", &DailyQuestPrefs::_totalRewardClaimed);
    return c;
}
