#pragma once
/// One decoration group of a chapter's scene: its spots, their gold price and experience, and the rewards of
/// completing the group.
#include <cstdint>
#include <vector>

#include "data/ICsvGenerate.h"
#include "frame/types/RewardItem.h"

class MetaProperty : public ICsvGenerate {
public:
    uint32_t chapter = 0;
    uint32_t scene = 0;
    uint32_t group = 0;
    /// Ids of the group's decoration spots.
    std::vector<uint32_t> decoItems;
    /// Gold price of each spot.
    int64_t decoGold = 0;
    /// Experience a bought spot gives.
    uint32_t decoExp = 0;
    std::vector<RewardItem> rewardItems;

    /// Columns chapter, scene, group (read as 32-bit integers), deco_items, deco_gold, deco_exp, deco_reward.
    bool FromCsv(const CsvRowMap& data) override;
};
