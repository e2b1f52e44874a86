#pragma once
/// The saved lock of a chest and its running unlock timer.
#include <cstdint>

#include "frame/utilities/FieldListing.h"

namespace eng {
template <class T> class NrbfClass;
}

class OriginUnlockData final : public IFieldListing {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<OriginUnlockData>& NrbfDescribe();
    /// Its fields for the developer readout (data/BoardRecordFields.cpp).
    std::string ObjectText() const override;
    std::vector<FieldEntry> Fields() const override;

    bool isLocked = false;
    /// UTC time value when the running unlock timer ends; 0 when no timer runs.
    int64_t unlockFinishTime = 0;
};
