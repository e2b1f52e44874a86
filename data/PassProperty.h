#pragma once
/// One step of a pass: the progress that unlocks it and its free and premium rewards.
#include <vector>

#include "data/ICsvGenerate.h"
#include "data/PassType.h"
#include "frame/types/RewardItem.h"

class PassProperty : public ICsvGenerate {
public:
    PassType type = PassType::None;
    int index = 0;
    int goal = 0;
    std::vector<RewardItem> normalRewards;
    std::vector<RewardItem> premiumRewards;

    /// Columns pass_type, num, goal, normal_reward, premium_reward.
    bool FromCsv(const CsvRowMap& data) override;
};
