#pragma once
/// The saved lock of a board cell: closed until the player reaches its level.
#include <cstdint>

namespace eng {
template <class T> class NrbfClass;
}

class CellUnlockData {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<CellUnlockData>& NrbfDescribe();

    bool isLocked = false;
    /// Player level at which the cell opens.
    int requiredLevel = 0;

    bool CanUnlock(int64_t level) const { return isLocked && level >= requiredLevel; }
    void Unlock() { isLocked = false; }
};
