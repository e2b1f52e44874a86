#pragma once
/// One requirement of an order: the item's kind and identity, stored inside the saved orders.
#include <map>
#include <string_view>

#include "data/ItemType.h"

namespace eng {
template <class T> class NrbfClass;
}

struct MergeItemProperty {
    ItemType Type{};
    int Group = 0;
    int Value = 0;
    /// Kept from construction; nothing reads it afterwards.
    int Rates = 0;

    /// The rate a requirement of type A, B or C takes when built with rates -1.
    static const std::map<ItemType, int> groupRates;

    MergeItemProperty() = default;
    /// mergeValue is an item text "group_value". Any other number of underscore parts gives A, 1, 1, 70
    /// whatever the arguments; so does a part that is no integer, with an error log.
    MergeItemProperty(ItemType gType, std::string_view mergeValue, int rates);
    MergeItemProperty(ItemType gType, int group, int value, int rates);

    bool operator==(const MergeItemProperty&) const = default;

    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<MergeItemProperty>& NrbfDescribe();
};
