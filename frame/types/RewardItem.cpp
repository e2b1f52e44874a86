/*
 * Builds rewards from item text; the shorter constructor hands over to the one that parses.
 */
#include "frame/types/RewardItem.h"

#include "engine/base/Log.h"
#include "frame/types/IntPair.h"

RewardItem::RewardItem(std::string_view itemValue, int64_t quantity)
    : RewardItem(RewardType::BoardItem, itemValue, quantity) {}

RewardItem::RewardItem(RewardType type, std::string_view itemValue, int64_t quantity)
    : rewardType(type), qty(quantity) {
    const std::optional<IntPair> identity = IntPair::ParseGroupValue(itemValue);
    if (!identity) {
        eng::Log::ErrorF("[RewardItem] invalid item text '{}'", itemValue);
        // group and value keep their defaults of 0, while the type and quantity stay as given.
        return;
    }
    group = identity->x;
    value = identity->y;
}
