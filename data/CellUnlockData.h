#pragma once
/// The saved lock of a board cell: closed until the player reaches its level.
#include <cstdint>

#include "frame/utilities/FieldListing.h"

namespace eng {
template <class T> class NrbfClass;
}

class CellUnlockData final : public IFieldListing {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<CellUnlockData>& NrbfDescribe();
    /// Its fields for the developer readout (data/BoardRecordFields.cpp).
    std::string ObjectText() const override;
    std::vector<FieldEntry> Fields() const override;

    bool isLocked = false;
    /// Player level at which the cell opens.
    int requiredLevel = 0;

    bool CanUnlock(int64_t level) const { return isLocked && level >= requiredLevel; }
    void Unlock() { isLocked = false; }
};
