#pragma once
/// One product of the catalogue: what a purchase of it grants and how it is counted in analytics.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/types/RewardItem.h"

struct IAPCatalogItem {
    std::string SkuId;
    /// In grant order; empty for products whose content another screen decides.
    std::vector<RewardItem> Rewards;
    /// What the screen selling it shows beyond Rewards; reported in analytics, never granted here.
    std::optional<std::vector<RewardItem>> ExtraRewards;
    /// One of the IAP_TYPE categories.
    std::string ProductType;
    /// The price in Korean won, for analytics totals only.
    int32_t KRWPrice = 0;
};
