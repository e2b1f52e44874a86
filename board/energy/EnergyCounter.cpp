/*
 * Turns uneven frame times into one-second ticks that drive energy regeneration.
 */
#include "board/energy/EnergyCounter.h"

#include "board/energy/EnergyManager.h"
#include "engine/core/Time.h"
#include "frame/managers/Main.h"

void EnergyCounter::Update() {
    _elapsed += eng::Time::DeltaTime();
    if (_elapsed < TICK_SECONDS) return;
    // The remainder is kept: 1.25 leaves 0.25 for the next tick.
    _elapsed -= TICK_SECONDS;
    EnergyManager* energy = Main::Energy();
    if (energy && !energy->IsFull()) energy->Update();
}
