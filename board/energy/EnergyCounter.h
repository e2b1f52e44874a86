#pragma once
/// The energy regeneration tick: once per accumulated second of frame time, a regeneration step while energy
/// is below its maximum. The HUD's energy widget carries it.
#include "engine/core/Component.h"

class EnergyCounter : public eng::Component {
public:
    static constexpr double TICK_SECONDS = 1.0;

protected:
    void Update() override;

private:
    double _elapsed = 0;
};
