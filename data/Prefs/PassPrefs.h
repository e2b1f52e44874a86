#pragma once
/// The save record of claimed pass rewards, and the pass rules built on it: progress, purchase and what can
/// be claimed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/PassType.h"
#include "data/Prefs/PrefData.h"
#include "data/Prefs/RewardTier.h"
#include "engine/serial/NrbfClass.h"

class PassDataSO;
class PassProperty;

/// Claims are keyed "<type>_<tier>_<index>" in lower case (merge_premium_3). The attendance pass's premium
/// track is always open; the others need their product "xqr_pass_<type>_0".
class PassPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "PassPrefs";
    static constexpr const char* TABLE_PATH = "DataSO/pass_reward";

    using Steps = std::vector<std::shared_ptr<PassProperty>>;

    PassPrefs();

    static std::string GetRewardKey(PassType type, RewardTier tier, int index);
    bool IsRewarded(PassType type, RewardTier tier, int index) const;
    /// Marks the record dirty only for a new claim.
    void SetRewarded(PassType type, RewardTier tier, int index);

    /// The pass's counter: logins, player level, merges or orders; 0 for other types.
    int32_t GetProgress(PassType type);
    /// The pass's steps; null for None and unknown types.
    const Steps* GetPassProperties(PassType type);
    int GetPassCount(PassType type);
    bool IsPurchased(PassType type);
    bool IsRewardable(const PassProperty& row, bool isPurchased);
    bool HasRewardable(PassType type);
    bool HasAnyRewardable();
    /// -1 without steps; else the largest index among reached steps, 0 when none is reached.
    int GetHighestReachedIndex(PassType type);
    int GetTotalClaimedCount(PassType type) const;
    int GetClaimedCountByTier(PassType type, RewardTier tier) const;

    /// No claims.
    void Clear() override;

    static const eng::NrbfClass<PassPrefs>& NrbfDescribe();

private:
    int CountClaimed(const std::string& prefix) const;

    std::map<std::string, bool> _rewardedMap;
    std::shared_ptr<PassDataSO> _passDataSO;
};
