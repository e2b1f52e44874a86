#pragma once
/// The saved generator part of a board item: a chest's lock and the charges.
#include <memory>

#include "data/BatteryData.h"
#include "data/OriginUnlockData.h"

namespace eng {
template <class T> class NrbfClass;
}

class OriginItemData {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<OriginItemData>& NrbfDescribe();

    /// Null for plain generators.
    std::shared_ptr<OriginUnlockData> originUnlock;
    std::shared_ptr<BatteryData> battery;
};
