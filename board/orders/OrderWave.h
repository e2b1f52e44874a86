#pragma once
/// One wave of customer orders: its rows in the order the wave hands them out.
#include <memory>
#include <vector>

#include "data/OrderProperty.h"

/// Rows are read by position while HasProp searches by order number, so the data keeps orderNum equal to the
/// row's position.
class OrderWave {
public:
    int wave = 0;
    std::vector<std::shared_ptr<OrderProperty>> properties;

    int OrderCount() const { return int(properties.size()); }
    /// Some row has that order number.
    bool HasProp(int num) const;
    /// The row at position num; false with a new empty row when num is out of range.
    bool TryGetOrderProp(int num, std::shared_ptr<OrderProperty>& prop) const;
};
