#pragma once
/// One reward: a currency, experience, a board item or a mini-board item and its quantity. Orders, quests,
/// gifts, passes and levels carry lists of them; the ledger grants them.
#include <cstdint>
#include <string_view>

#include "frame/types/RewardType.h"

namespace eng {
template <class T> class NrbfClass;
}

struct RewardItem {
    /// For a board item the item identity; for a mini-board reward the event type and the item level; 0 for
    /// currencies and experience.
    int group = 0;
    int value = 0;
    RewardType rewardType{};
    int64_t qty = 0;

    /// The all-zero reward: type 0 (no member, yet valid), nothing to grant.
    RewardItem() = default;
    /// A board item given by its text "group_value".
    RewardItem(std::string_view itemValue, int64_t quantity);
    /// group and value come from the first two underscore-separated parts of itemValue; a text that is empty
    /// or has no underscore gives 0 and 0, a part that is no integer gives 0 and 0 with an error log.
    RewardItem(RewardType type, std::string_view itemValue, int64_t quantity);

    /// True unless the type is None (so the all-zero reward counts as valid).
    bool IsValid() const { return rewardType != RewardType::None; }

    bool operator==(const RewardItem&) const = default;

    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<RewardItem>& NrbfDescribe();
};
