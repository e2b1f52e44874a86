#pragma once
/// The save record of the date periods: the end of each named period, so daily resets survive a restart.
#include <cstdint>
#include <map>
#include <string>

#include "data/Prefs/PrefData.h"
#include "engine/serial/NrbfClass.h"
#include "frame/utilities/LifeCycleStore.h"

/// Ends are plain UTC ticks (100 ns since 0001-01-01), without the kind bits of a time value.
class DLCPrefs final : public PrefData, public LifeCycleStore {
public:
    static constexpr const char* KEY = "DLCPrefs";

    DLCPrefs();

    /// 0 when the id has no end.
    int64_t GetEndDateTicks(const std::string& id) const override;
    /// Stores the end and marks the record dirty, unless the id already holds exactly these ticks.
    void SetEndDateTicks(const std::string& id, int64_t ticks) override;
    bool HasLifeCycle(const std::string& id) const override;
    /// Marks the record dirty only when the id was present.
    void RemoveLifeCycle(const std::string& id);
    /// Drops every end; marks the record dirty.
    void ClearAllLifeCycles();
    /// Drops every end; marks the record dirty.
    void Clear() override;

    static const eng::NrbfClass<DLCPrefs>& NrbfDescribe();

private:
    std::map<std::string, int64_t> _endDateTicks;
};
