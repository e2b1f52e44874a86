#pragma once
/// Base of the ad condition assets: each answers one yes-or-no question about whether an ad may run now.
#include <memory>
#include <vector>

#include "engine/assets/SettingsAsset.h"
#include "services/ads/AdConditionType.h"

class CustomAdsConditionSO : public eng::SettingsAsset {
public:
    virtual bool IsMatched() const = 0;
};

using AdConditionList = std::vector<std::shared_ptr<const CustomAdsConditionSO>>;

/// The list rule of the ad layer: an empty list passes; AllMatched needs every condition, AnyMatched one.
/// Conditions are asked in list order until the answer is known (missing entries count as not matched).
/// Any other combination value throws std::out_of_range.
bool IsConditionListMatched(const AdConditionList& conditions, AdConditionType type);
