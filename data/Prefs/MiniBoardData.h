#pragma once
/// The saved state of one mini-board event type: its run's start date, the event board, the parade position,
/// the missions, the event item storage, package purchases and a counter snapshot.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CellData.h"
#include "data/MiniBoardEventType.h"
#include "data/Prefs/InfoSnapShot.h"
#include "engine/serial/NrbfClass.h"

class MiniBoardMissionProgress {
public:
    int32_t missionIndex = 0;
    /// Items submitted.
    int32_t currentMissionCount = 0;
    bool isCompleted = false;
    /// The mission's basic reward was taken.
    bool isBasicReceived = false;

    static const eng::NrbfClass<MiniBoardMissionProgress>& NrbfDescribe();
};

class MiniBoardData {
public:
    MiniBoardEventType eventType = MiniBoardEventType::None;
    /// "yyyy-MM-dd" of the run this state belongs to.
    std::string startDate;
    /// Event-board cells keyed "x_y".
    std::map<std::string, std::shared_ptr<CellData>> cells;
    int32_t paradeProgress = 0;
    std::vector<std::shared_ptr<MiniBoardMissionProgress>> missionProgress;
    /// Items waiting for the generator: level to count.
    std::map<int32_t, int64_t> itemStorage;
    /// Purchases per package key.
    std::map<std::string, int32_t> purchaseCount;
    /// The event board was not yet left in this run.
    bool isFirstSession = false;
    /// Counts at the last mission claim; may be none.
    std::shared_ptr<InfoSnapShot> progressSnapShot;

    static const eng::NrbfClass<MiniBoardData>& NrbfDescribe();
};
