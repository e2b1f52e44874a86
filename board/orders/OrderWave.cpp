/*
 * Finds rows by order number or by position, passing over null entries; TryGetOrderProp leaves
 * prop non-null on both results, so callers can read it.
 */
#include "board/orders/OrderWave.h"

#include <algorithm>

bool OrderWave::HasProp(int num) const {
    return std::ranges::any_of(properties, [num](const auto& p) { return p && p->orderNum == num; });
}

bool OrderWave::TryGetOrderProp(int num, std::shared_ptr<OrderProperty>& prop) const {
    if (num >= 0 && num < OrderCount() && properties[size_t(num)]) {
        prop = properties[size_t(num)];
        return true;
    }
    prop = std::make_shared<OrderProperty>();
    return false;
}
