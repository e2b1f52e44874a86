#pragma once
/// The saved form of an open order: its own copy of the order's row, so later database changes leave saved
/// orders alone.
#include <memory>

#include "data/OrderProperty.h"

namespace eng {
template <class T> class NrbfClass;
}

class OrderData {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<OrderData>& NrbfDescribe();

    std::shared_ptr<OrderProperty> property;
};
