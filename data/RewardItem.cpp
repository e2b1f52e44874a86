/*
 * Builds a reward from an item text made of numbers joined by underscores, the first giving the
 * group and the second the value.
 */
#include "data/RewardItem.h"

#include "data/NumberText.h"
#include "engine/base/Log.h"

RewardItem::RewardItem(std::string_view itemValue, int64_t quantity)
    : RewardItem(RewardType::BoardItem, itemValue, quantity) {}

RewardItem::RewardItem(RewardType type, std::string_view itemValue, int64_t quantity)
    : rewardType(type), qty(quantity) {
    // "12_3_7" has first = 2 and second = 4, so group becomes 12, value 3, and the rest is
    // ignored.
    const std::size_t first = itemValue.find('_');
    // No underscore means no log line, and group and value stay untouched.
    if (itemValue.empty() || first == std::string_view::npos) return;
    const std::size_t second = itemValue.find('_', first + 1);
    const auto parsedGroup = NumberText::ParseInteger<int32_t>(itemValue.substr(0, first));
    const auto parsedValue = NumberText::ParseInteger<int32_t>(itemValue.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
    // Both parts must parse before either is stored, so group is never set without value.
    if (!parsedGroup || !parsedValue) {
        eng::Log::ErrorF("[RewardItem] invalid item text '{}'", itemValue);
        return;
    }
    group = *parsedGroup;
    value = *parsedValue;
}
