#pragma once
/// The saved generator part of a board item: a chest's lock and the charges.
#include <memory>

#include "data/BatteryData.h"
#include "data/OriginUnlockData.h"
#include "frame/utilities/FieldListing.h"

namespace eng {
template <class T> class NrbfClass;
}

class OriginItemData final : public IFieldListing {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<OriginItemData>& NrbfDescribe();
    /// Its fields for the developer readout (data/BoardRecordFields.cpp).
    std::string ObjectText() const override;
    std::vector<FieldEntry> Fields() const override;

    /// Null for plain generators.
    std::shared_ptr<OriginUnlockData> originUnlock;
    std::shared_ptr<BatteryData> battery;
};
