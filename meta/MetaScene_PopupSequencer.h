#pragma once
/// Queues the running mini-board event's popups once the decoration scene is up: its daily gift while it
/// can be taken, and its parade, each once a day.
#include <string>

/// Main thread only; the decoration scene runs it once at the end of its start.
class MetaScene_PopupSequencer {
public:
    static constexpr const char* DAILY_GIFT_PREFIX = "UI_MiniBoard_DailyGift_";
    static constexpr const char* PARADE_PREFIX = "UI_MiniBoard_Parade_";

    void Run();
};
