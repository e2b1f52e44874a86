#pragma once
/// One step of a customer quest: the progress to reach and what reaching it pays.
#include "frame/types/RewardItem.h"

struct CustomerQuestGoals {
    /// Position from 0.
    int index = 0;
    int goal = 0;
    RewardItem reward;
};
