/*
 * Answers which pass rewards can be claimed and records those already taken. The claimed flags are
 * what this record saves; progress is read live from ActionLogPrefs and PlayPrefs, purchases from
 * IAPPrefs, and the reward steps from a table loaded on first use. HasAnyRewardable asks
 * HasRewardable for the pass types, which tests the table rows with IsRewardable. Claims are keyed
 * by type, tier and index, and the counting methods rely on that key layout.
 */
#include "data/Prefs/PassPrefs.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "data/LoadTable.h"
#include "data/PassDataSO.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "frame/utilities/Enums.h"

namespace {

template <class E> std::string LowerName(E value) {
    std::string text = Enums::ToString(value);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

PassPrefs::PassPrefs() : PrefData(KEY) {
    Clear();
}

// For a type named Level, a tier named Normal and index 3 the key is "level_normal_3". These keys
// are saved, so changing the format or an enum name would orphan earlier claims.
std::string PassPrefs::GetRewardKey(PassType type, RewardTier tier, int index) {
    return fmt::format("{}_{}_{}", LowerName(type), LowerName(tier), index);
}

bool PassPrefs::IsRewarded(PassType type, RewardTier tier, int index) const {
    auto it = _rewardedMap.find(GetRewardKey(type, tier, index));
    return it != _rewardedMap.end() && it->second;
}

void PassPrefs::SetRewarded(PassType type, RewardTier tier, int index) {
    // Returning early keeps a repeated claim from marking the record dirty again.
    if (IsRewarded(type, tier, index)) return;
    _rewardedMap[GetRewardKey(type, tier, index)] = true;
    OnChanged();
}

int32_t PassPrefs::GetProgress(PassType type) {
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    // Both records are required whichever pass is asked for, so a missing PlayPrefs also gives 0
    // for the merge pass.
    if (!log || !play) {
        eng::Log::Warning("[PassPrefs] Required Prefs not loaded yet. Returning 0 progress.");
        return 0;
    }
    switch (type) {
    case PassType::Attendance:
        return log->GetCumulativeCount(GameActionType::LOGIN, "");
    case PassType::Level:
        return int32_t(play->Level().Value());
    case PassType::Merge:
        return log->GetCumulativeCount(GameActionType::MERGE, "");
    case PassType::Order:
        return log->GetCumulativeCount(GameActionType::ORDER_COMPLETE, "");
    default:
        return 0;
    }
}

const PassPrefs::Steps* PassPrefs::GetPassProperties(PassType type) {
    if (type == PassType::None) return nullptr;
    // The table is kept after the first successful load. A failed load leaves the pointer null, so
    // the next call tries again. The returned pointer leads into this table, which owns the steps.
    if (!_passDataSO) _passDataSO = LoadTable<PassDataSO>(TABLE_PATH);
    if (!_passDataSO) return nullptr;
    switch (type) {
    case PassType::Attendance:
        return &_passDataSO->attendancePass;
    case PassType::Level:
        return &_passDataSO->levelPass;
    case PassType::Merge:
        return &_passDataSO->mergePass;
    case PassType::Order:
        return &_passDataSO->orderPass;
    default:
        return nullptr;
    }
}

int PassPrefs::GetPassCount(PassType type) {
    const Steps* steps = GetPassProperties(type);
    return steps ? int(steps->size()) : 0;
}

bool PassPrefs::IsPurchased(PassType type) {
    // The attendance pass counts as bought, so its premium rewards need no purchase and IAPPrefs
    // is not consulted.
    if (type == PassType::Attendance) return true;
    IAPPrefs* purchases = Prefs::Get<IAPPrefs>();
    if (!purchases) {
        eng::Log::Warning("[PassPrefs] IAPPrefs not loaded yet. Returning false.");
        return false;
    }
    return purchases->GetPurchaseCount("xqr_pass_" + LowerName(type) + "_0") > 0;
}

bool PassPrefs::IsRewardable(const PassProperty& row, bool isPurchased) {
    // Reaching the goal exactly is enough: progress 10 passes a goal of 10. After that, one
    // unclaimed tier suffices, and the premium tier counts only with a purchase.
    if (GetProgress(row.type) < row.goal) return false;
    return !IsRewarded(row.type, RewardTier::Normal, row.index) ||
           (isPurchased && !IsRewarded(row.type, RewardTier::Premium, row.index));
}

bool PassPrefs::HasRewardable(PassType type) {
    const Steps* steps = GetPassProperties(type);
    if (!steps || steps->empty()) return false;
    // Looked up once before the loop because the answer is the same for the whole pass.
    const bool purchased = IsPurchased(type);
    return std::any_of(steps->begin(), steps->end(),
                       [&](const auto& row) { return row && IsRewardable(*row, purchased); });
}

bool PassPrefs::HasAnyRewardable() {
    for (const auto& member : EnumInfo<PassType>::MEMBERS)
        if (member.value != PassType::None && HasRewardable(member.value)) return true;
    return false;
}

// Returns -1 without steps. With steps but no goal reached it returns 0, the same as when just the
// row with index 0 is reached, so 0 does not prove progress. Rows may be in another order, since
// the largest index is kept.
int PassPrefs::GetHighestReachedIndex(PassType type) {
    const Steps* steps = GetPassProperties(type);
    if (!steps || steps->empty()) return -1;
    const int32_t progress = GetProgress(type);
    int highest = 0;
    for (const auto& row : *steps)
        if (row && row->goal <= progress) highest = std::max(highest, row->index);
    return highest;
}

int PassPrefs::CountClaimed(const std::string& prefix) const {
    int count = 0;
    for (const auto& [key, claimed] : _rewardedMap)
        if (claimed && key.starts_with(prefix)) ++count;
    return count;
}

int PassPrefs::GetTotalClaimedCount(PassType type) const {
    // The type name alone is the prefix, so claims of both tiers are counted;
    // GetClaimedCountByTier adds the tier name to narrow it.
    return CountClaimed(LowerName(type));
}

int PassPrefs::GetClaimedCountByTier(PassType type, RewardTier tier) const {
    return CountClaimed(LowerName(type) + "_" + LowerName(tier));
}

// Forgets the claims but keeps the loaded pass table, which is not part of the saved data.
void PassPrefs::Clear() {
    _rewardedMap.clear();
}

const eng::NrbfClass<PassPrefs>& PassPrefs::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<PassPrefs>(KEY, GAME_LIBRARY).Field("_rewardedMap", &PassPrefs::_rewardedMap);
    return c;
}
