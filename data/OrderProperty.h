#pragma once
/// One order of the order database: its wave and place, the customer, the required items and the rewards.
#include <vector>

#include "data/MergeItemProperty.h"
#include "frame/types/RewardItem.h"

namespace eng {
template <class T> class NrbfClass;
}

class OrderProperty {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<OrderProperty>& NrbfDescribe();

    int wave = 0;
    /// Position in the wave, from 0.
    int orderNum = 0;
    /// The customer shown on the card (character table).
    int characterId = 0;
    std::vector<MergeItemProperty> mergeItems;
    std::vector<RewardItem> rewardItems;
    std::vector<RewardItem> extraRewardItems;
};
