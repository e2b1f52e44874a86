/*
 * Builds the record from the caller's values and reads the advertising id from the key-value store
 * at that moment.
 */
#include "frame/types/AdsProperty.h"

#include "engine/base/KeyValueStore.h"

AdsProperty::AdsProperty(std::string adPlacement, int64_t adLoadTime, std::string rewardType,
                         int64_t rewardAmount)
    : AdPlacement(std::move(adPlacement)), AdId(eng::KeyValueStore::GetString("ad_id")),
      AdLoadTime(adLoadTime), RewardType(std::move(rewardType)), RewardAmount(rewardAmount) {}
