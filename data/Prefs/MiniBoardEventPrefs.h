#pragma once
/// The save record of the mini-board event: one state per event type, replaced when a new run starts.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "data/CellData.h"
#include "data/ItemData.h"
#include "data/MiniBoardEventType.h"
#include "data/Prefs/MiniBoardData.h"
#include "data/Prefs/PrefData.h"

/// Every operation works on GetEventData(type): asking for a type never seen creates its fresh state (start
/// date "", first session, a snapshot of now) without marking the record dirty.
class MiniBoardEventPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "MiniBoardEventPrefs";

    MiniBoardEventPrefs();

    MiniBoardData& GetEventData(MiniBoardEventType type);
    bool HasEventData(MiniBoardEventType type) const;
    const std::string& GetStartDate(MiniBoardEventType type);
    void SetStartDate(MiniBoardEventType type, std::string date);
    /// A fresh state for the run; a run with another start date than the saved one starts its daily gift
    /// calendar anew too. Marks the record dirty.
    void ResetEventBoard(MiniBoardEventType type, std::string newStartDate);

    static std::string GetCellKey(int x, int y);
    /// The stored cell, else a new open, empty cell (not stored).
    std::shared_ptr<CellData> GetCell(MiniBoardEventType type, int x, int y);
    /// The stored (or a new open) cell gets the item object (null empties it) and is stored; marks dirty.
    void SetCell(MiniBoardEventType type, int x, int y, std::shared_ptr<ItemData> item);

    int32_t GetParadeProgress(MiniBoardEventType type);
    void SetParadeProgress(MiniBoardEventType type, int32_t progress);

    /// The mission's entry; a new one is appended and marks the record dirty.
    MiniBoardMissionProgress& GetMissionProgress(MiniBoardEventType type, int missionIndex);
    int GetCompletedMissionCount(MiniBoardEventType type);
    /// 0 without missions or completed ones; else the highest completed index plus 1.
    int GetNextMissionIndex(MiniBoardEventType type);
    void AddMissionProgress(MiniBoardEventType type, int missionIndex);
    void SetMissionProgress(MiniBoardEventType type, int missionIndex, bool completed);
    void SetBasicRewardReceived(MiniBoardEventType type, int missionIndex, bool received);

    void AddItemStorage(MiniBoardEventType type, int value, int64_t count);
    /// The highest level with items, and its count; (1, 0) when the storage is empty.
    std::pair<int, int64_t> GetHighestValueCount(MiniBoardEventType type);
    bool CanRemoveHighestItem(MiniBoardEventType type);
    int64_t GetTotalItemStorageCount(MiniBoardEventType type);
    bool CanRemoveItem(MiniBoardEventType type, int value, int count);
    /// Only when CanRemoveItem; a level left at 0 or below is removed.
    void RemoveItemFromStorage(MiniBoardEventType type, int value, int count);
    /// One item of the highest level.
    void RemoveHighestItemFromStorage(MiniBoardEventType type);
    void ClearStorage(MiniBoardEventType type);

    int32_t GetPurchaseCount(MiniBoardEventType type, const std::string& key);
    void AddPurchaseCount(MiniBoardEventType type, const std::string& key, int32_t count);
    bool IsFirstSession(MiniBoardEventType type);
    void SetFirstSession(MiniBoardEventType type, bool first);

    /// Replaces the snapshot with the current mini-board merge and spawn counts; does not mark the record.
    void SetCurrentSnapShot(MiniBoardEventType type);
    /// The stored snapshot, else a new empty one (not stored).
    InfoSnapShot GetCurrentSnapShot(MiniBoardEventType type);

    /// No event states.
    void Clear() override;

    /// A fresh state of the type with this start date.
    static std::shared_ptr<MiniBoardData> NewEventData(MiniBoardEventType type, std::string startDate);

    static const eng::NrbfClass<MiniBoardEventPrefs>& NrbfDescribe();

private:
    std::map<MiniBoardEventType, std::shared_ptr<MiniBoardData>> _eventBoardMap;
};
