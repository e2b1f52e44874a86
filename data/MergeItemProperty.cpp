/*
 * Builds an order requirement from numbers or from item text. The text constructor starts with the
 * fallback values and replaces them through the numeric constructor only once both parts have
 * parsed.
 */
#include "data/MergeItemProperty.h"

#include "engine/base/Log.h"
#include "frame/utilities/NumberText.h"

const std::map<ItemType, int> MergeItemProperty::groupRates = {
    {ItemType::A, 70},
    {ItemType::B, 30},
    {ItemType::C, 5},
};

namespace {

int RatesFor(ItemType type, int rates) {
    // -1 asks for the type's default: B with -1 takes 30, B with 50 keeps 50, and a type outside
    // the map keeps -1.
    if (rates != -1) return rates;
    auto it = MergeItemProperty::groupRates.find(type);
    return it == MergeItemProperty::groupRates.end() ? rates : it->second;
}

} // namespace

MergeItemProperty::MergeItemProperty(ItemType gType, std::string_view mergeValue, int rates)
    : Type(ItemType::A), Group(1), Value(1), Rates(70) {
    // "2_5" splits at position 1 into group 2 and value 5; "25" and "2_5_1" leave early with the
    // fallback.
    const std::size_t underscore = mergeValue.find('_');
    if (underscore == std::string_view::npos ||
        mergeValue.find('_', underscore + 1) != std::string_view::npos)
        return;
    const auto group = NumberText::ParseInteger<int>(mergeValue.substr(0, underscore));
    const auto value = NumberText::ParseInteger<int>(mergeValue.substr(underscore + 1));
    if (!group || !value) {
        eng::Log::ErrorF("[MergeItemProperty] invalid item text '{}'", mergeValue);
        return;
    }
    *this = MergeItemProperty(gType, *group, *value, rates);
}

MergeItemProperty::MergeItemProperty(ItemType gType, int group, int value, int rates)
    : Type(gType), Group(group), Value(value), Rates(RatesFor(gType, rates)) {}
