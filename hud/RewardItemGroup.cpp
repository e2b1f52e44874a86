/*
 * Splits a reward by copying it whole and changing the quantity alone.
 */
#include "hud/RewardItemGroup.h"

std::vector<RewardItem> RewardItemGroup::GetGroupItems() const {
    std::vector<RewardItem> items;
    if (_item.qty <= 0) return items;
    if (_item.qty <= MAX_COUNT) {
        items.assign(size_t(_item.qty), CreateItem(1));
        return items;
    }
    // A quantity of 23 gives share 2 and rest 3: three icons of 3, then seven of 2.
    const int64_t share = _item.qty / MAX_COUNT;
    const int64_t rest = _item.qty % MAX_COUNT;
    for (int j = 0; j < MAX_COUNT; ++j)
        items.push_back(CreateItem(share + (j < rest ? 1 : 0)));
    return items;
}

RewardItem RewardItemGroup::CreateItem(int64_t qty) const {
    RewardItem copy = _item;
    copy.qty = qty;
    return copy;
}
