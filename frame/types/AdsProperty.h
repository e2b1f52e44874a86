#pragma once
/// The facts of one rewarded-ad offer, built by an ad button just before it shows the ad and reported by the
/// ad analytics.
#include <cstdint>
#include <string>

class AdsProperty {
public:
    /// The offer's place ("energy_shop").
    std::string AdPlacement;
    /// The device's advertising id from the key-value store entry "ad_id"; empty when absent.
    std::string AdId;
    /// UTC time value when the ad was requested.
    int64_t AdLoadTime = 0;
    /// The name of the RewardType member the ad grants.
    std::string RewardType;
    int64_t RewardAmount = 0;

    AdsProperty(std::string adPlacement, int64_t adLoadTime, std::string rewardType, int64_t rewardAmount);
};
