#pragma once
/// One daily quest: the counted action, how many complete it, and its reward.
#include <cstdint>

#include "data/GameActionType.h"
#include "data/ICsvGenerate.h"
#include "data/QuestType.h"
#include "frame/types/RewardItem.h"

class QuestProperty : public ICsvGenerate {
public:
    int id = 0;
    QuestType questType{};
    GameActionType actionType{};
    /// How many counted actions complete the quest.
    uint32_t goal = 0;
    RewardItem rewardItem;

    /// Columns id, quest_type, action_type, goal, reward_item (one reward triple).
    bool FromCsv(const CsvRowMap& data) override;
};
