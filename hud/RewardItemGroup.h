#pragma once
/// One granted reward split into the icons that fly it: at most MAX_COUNT icons whose shares add up to it.
#include <cstdint>
#include <vector>

#include "frame/types/RewardItem.h"

class RewardItemGroup {
public:
    static constexpr int MAX_COUNT = 10;

    explicit RewardItemGroup(RewardItem item) : _item(item) {}

    const RewardItem& Item() const { return _item; }
    /// Up to ten icons carry one each; above ten, exactly ten icons share the quantity, the first ones
    /// carrying one more. Nothing for a quantity of 0 or less.
    std::vector<RewardItem> GetGroupItems() const;
    /// The same reward with another quantity.
    RewardItem CreateItem(int64_t qty) const;

private:
    RewardItem _item;
};
