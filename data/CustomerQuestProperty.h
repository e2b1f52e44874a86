#pragma once
/// One customer quest: when it may start, which generator also spawns its items, its goals and its rewards.
#include <vector>

#include "data/CustomerQuestGoals.h"
#include "data/ICsvGenerate.h"
#include "frame/types/RewardItem.h"

class CustomerQuestProperty : public ICsvGenerate {
public:
    int id = 0;
    /// The quest may start once the current order wave is at least this.
    int triggerWave = 0;
    /// Group of the generator that also spawns the quest's items.
    int generatorId = 0;
    /// The quest's item group.
    int mergeItemGroup = 0;
    std::vector<CustomerQuestGoals> goals;
    std::vector<RewardItem> clearRewards;

    /// Columns id, trigger_wave, generator_id, merge_item_group, complete_goals, complete_rewards,
    /// clear_rewards; goal i pays reward i. Differing counts log "Wrong number of groups"; a goal without a
    /// reward fails the row, surplus rewards are ignored.
    bool FromCsv(const CsvRowMap& data) override;
};
