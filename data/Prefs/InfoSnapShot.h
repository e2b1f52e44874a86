#pragma once
/// A snapshot of the player's counters, kept per chapter, per mini-board event type and per board session.
#include <cstdint>

#include "engine/serial/NrbfClass.h"

/// Each user fills the fields it needs; the rest stay 0. In a difference snapshot startTicks is elapsed
/// ticks.
class InfoSnapShot {
public:
    /// UTC ticks at the snapshot.
    int64_t startTicks = 0;
    int32_t mergeCount = 0;
    int32_t spawnCount = 0;
    int64_t usedEnergy = 0;
    int64_t usedGold = 0;
    int32_t usedDia = 0;
    int32_t expCount = 0;
    int32_t adCount = 0;
    int32_t orderCount = 0;
    uint32_t startLevel = 0;
    int64_t newCollectionItem = 0;
    int32_t dailyQuestCount = 0;
    int32_t mergePassIndex = 0;

    static const eng::NrbfClass<InfoSnapShot>& NrbfDescribe();
};
