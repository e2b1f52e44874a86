#pragma once
/// The saved charges of a generator.
#include <cstdint>

#include "frame/utilities/FieldListing.h"

namespace eng {
template <class T> class NrbfClass;
}

class BatteryData final : public IFieldListing {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<BatteryData>& NrbfDescribe();
    /// Its fields for the developer readout (data/BoardRecordFields.cpp).
    std::string ObjectText() const override;
    std::vector<FieldEntry> Fields() const override;

    /// Charges left.
    uint32_t count = 0;
    /// UTC time value when the current charge step started; 0 for chests.
    int64_t ChargeStartDate = 0;
};
