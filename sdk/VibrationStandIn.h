#pragma once
/// The vibration stand-in: logs "[Vibration] N ms", keeps the durations for tests and, in a window, flashes
/// the window's edges for about that long (never in screenshots).
#include "sdk/Vibration.h"

#include <vector>

namespace sdk {

/// Durations of zero or less do nothing, as on a phone. Main thread only.
class VibrationStandIn final : public IVibration {
public:
    void Vibrate(int milliseconds) override;

    const std::vector<int>& Durations() const { return _durations; }
    void Clear() { _durations.clear(); }

private:
    std::vector<int> _durations;
};

} // namespace sdk
