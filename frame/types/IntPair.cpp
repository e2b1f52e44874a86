/*
 * Turns an item text into a pair by cutting it at the first two underscores and parsing both parts
 * as integers.
 */
#include "frame/types/IntPair.h"

#include "frame/utilities/NumberText.h"

std::optional<IntPair> IntPair::ParseGroupValue(std::string_view text) {
    const std::size_t first = text.find('_');
    if (first == std::string_view::npos) return IntPair{};
    const std::size_t second = text.find('_', first + 1);
    const auto group = NumberText::ParseInteger<int32_t>(text.substr(0, first));
    // In "12_3_9" first is 2 and second is 4, so the length is 4 - 2 - 1 = 1.
    const auto value = NumberText::ParseInteger<int32_t>(text.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
    if (!group || !value) return std::nullopt;
    return IntPair{*group, *value};
}
