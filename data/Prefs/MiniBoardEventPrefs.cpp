/*
 * Keeps one saved state per mini-board event type and offers the operations that read or change
 * it. Nearly everything goes through GetEventData, which creates a missing state on the spot, so a
 * plain read can add an entry too. Setters change that state in place and then call OnChanged;
 * creating a state and taking a snapshot skip that call. ResetEventBoard swaps in a new state and,
 * when the start date differs, restarts the matching calendar in DailyGiftPrefs. The snapshot
 * counts come from ActionLogPrefs.
 */
#include "data/Prefs/MiniBoardEventPrefs.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SaveDescriptors.h"
#include "engine/base/Clock.h"
#include "frame/utilities/Enums.h"

namespace {

// Attaches the unlock data at once, so code that gets a cell made here can read unlockData without
// a null check.
std::shared_ptr<CellData> NewOpenCell() {
    auto cell = std::make_shared<CellData>();
    cell->unlockData = std::make_shared<CellUnlockData>();
    cell->unlockData->isLocked = false;
    return cell;
}

/// The current mini-board merge and spawn counts, with now as the start when asked.
std::shared_ptr<InfoSnapShot> CountsOfNow(bool withStart) {
    auto snapshot = std::make_shared<InfoSnapShot>();
    if (withStart) snapshot->startTicks = eng::UtcClock::NowTicks();
    // Without the action log a snapshot is still returned, with both counts at their InfoSnapShot
    // defaults.
    if (const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) {
        snapshot->mergeCount = log->GetCumulativeCount(GameActionType::MINIBOARD_MERGE, "");
        snapshot->spawnCount = log->GetCumulativeCount(GameActionType::MINIBOARD_ITEM_SPAWN, "");
    }
    return snapshot;
}

// The lambda takes an unsigned char because std::tolower has undefined behaviour for negative char
// values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// The descriptor is built once, on the first call, and the same object is returned afterwards. The
// quoted names identify the fields in the save data, so a renamed member should keep its quoted
// name.
const eng::NrbfClass<MiniBoardMissionProgress>& MiniBoardMissionProgress::NrbfDescribe() {
    static const auto c = eng::NrbfClass<MiniBoardMissionProgress>("MiniBoardMissionProgress", GAME_LIBRARY)
                              .Field("missionIndex", &MiniBoardMissionProgress::missionIndex)
                              .Field("currentMissionCount", &MiniBoardMissionProgress::currentMissionCount)
                              .Field("isCompleted", &MiniBoardMissionProgress::isCompleted)
                              .Field("isBasicReceived", &MiniBoardMissionProgress::isBasicReceived);
    return c;
}

const eng::NrbfClass<MiniBoardData>& MiniBoardData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<MiniBoardData>("MiniBoardData", GAME_LIBRARY)
                              .Field("eventType", &MiniBoardData::eventType)
                              .Field("startDate", &MiniBoardData::startDate)
                              .Field("cells", &MiniBoardData::cells)
                              .Field("paradeProgress", &MiniBoardData::paradeProgress)
                              .Field("missionProgress", &MiniBoardData::missionProgress)
                              .Field("itemStorage", &MiniBoardData::itemStorage)
                              .Field("purchaseCount", &MiniBoardData::purchaseCount)
                              .Field("isFirstSession", &MiniBoardData::isFirstSession)
                              .Field("progressSnapShot", &MiniBoardData::progressSnapShot);
    return c;
}

MiniBoardEventPrefs::MiniBoardEventPrefs() : PrefData(KEY) {
    Clear();
}

std::shared_ptr<MiniBoardData> MiniBoardEventPrefs::NewEventData(MiniBoardEventType type,
                                                                 std::string startDate) {
    auto data = std::make_shared<MiniBoardData>();
    data->eventType = type;
    data->startDate = std::move(startDate);
    data->isFirstSession = true;
    data->progressSnapShot = CountsOfNow(true);
    return data;
}

// An unknown type gets a null pointer from operator[], and a stored null is treated alike: both
// are replaced by a fresh state. The reference is to the heap object the map holds, so adding
// other types leaves it valid, but ResetEventBoard and Clear let go of that object.
MiniBoardData& MiniBoardEventPrefs::GetEventData(MiniBoardEventType type) {
    std::shared_ptr<MiniBoardData>& data = _eventBoardMap[type];
    if (!data) data = NewEventData(type, "");
    return *data;
}

// Looks up with find, so unlike GetEventData it adds nothing. A null entry counts as no data.
bool MiniBoardEventPrefs::HasEventData(MiniBoardEventType type) const {
    auto it = _eventBoardMap.find(type);
    return it != _eventBoardMap.end() && it->second;
}

// Returns the live string, not a copy: SetStartDate changes it, and ResetEventBoard drops the
// state that owns it. Copy the date if it must outlast a reset.
const std::string& MiniBoardEventPrefs::GetStartDate(MiniBoardEventType type) {
    return GetEventData(type).startDate;
}

void MiniBoardEventPrefs::SetStartDate(MiniBoardEventType type, std::string date) {
    GetEventData(type).startDate = std::move(date);
    OnChanged();
}

void MiniBoardEventPrefs::ResetEventBoard(MiniBoardEventType type, std::string newStartDate) {
    auto it = _eventBoardMap.find(type);
    // Must be worked out before the next line, which overwrites the old state and moves the date
    // away. A missing or null entry counts as a new run.
    const bool newRun = it == _eventBoardMap.end() || !it->second || it->second->startDate != newStartDate;
    _eventBoardMap[type] = NewEventData(type, std::move(newStartDate));
    OnChanged();
    // A new run offers its gift calendar from day 1 again, also when an earlier run finished it; the run
    // started again keeps the days already taken.
    if (!newRun) return;
    // The calendar key is built from the enum member's name in lower case, so renaming a member
    // would lead to a different calendar.
    if (DailyGiftPrefs* gifts = Prefs::Get<DailyGiftPrefs>())
        gifts->Restart(DailyGiftPrefs::MINIBOARD_PREFIX + Lower(Enums::ToString(type)));
}

std::string MiniBoardEventPrefs::GetCellKey(int x, int y) {
    return fmt::format("{}_{}", x, y);
}

// A stored cell is handed out as the shared object itself, so changes made through it alter the
// board without marking the record dirty. A newly made cell has no link to the map, and changes to
// it do not reach the board.
std::shared_ptr<CellData> MiniBoardEventPrefs::GetCell(MiniBoardEventType type, int x, int y) {
    MiniBoardData& data = GetEventData(type);
    auto it = data.cells.find(GetCellKey(x, y));
    if (it != data.cells.end() && it->second) return it->second;
    return NewOpenCell();
}

void MiniBoardEventPrefs::SetCell(MiniBoardEventType type, int x, int y, std::shared_ptr<ItemData> item) {
    // Starting from GetCell keeps the lock data of a stored cell when its item is replaced. The
    // write back to the map matters for a newly made cell; for a stored one it puts the same
    // pointer back.
    std::shared_ptr<CellData> cell = GetCell(type, x, y);
    cell->itemData = std::move(item);
    GetEventData(type).cells[GetCellKey(x, y)] = std::move(cell);
    OnChanged();
}

int32_t MiniBoardEventPrefs::GetParadeProgress(MiniBoardEventType type) {
    return GetEventData(type).paradeProgress;
}

void MiniBoardEventPrefs::SetParadeProgress(MiniBoardEventType type, int32_t progress) {
    GetEventData(type).paradeProgress = progress;
    OnChanged();
}

// Searches by missionIndex, not by position, because entries are appended in the order they are
// first asked for: mission 3 and then mission 1 are stored as 3, 1. The vector holds shared
// pointers, so the returned reference stays valid when the vector grows.
MiniBoardMissionProgress& MiniBoardEventPrefs::GetMissionProgress(MiniBoardEventType type, int missionIndex) {
    auto& missions = GetEventData(type).missionProgress;
    for (const auto& mission : missions)
        if (mission && mission->missionIndex == missionIndex) return *mission;
    auto mission = std::make_shared<MiniBoardMissionProgress>();
    mission->missionIndex = missionIndex;
    missions.push_back(mission);
    OnChanged();
    return *mission;
}

int MiniBoardEventPrefs::GetCompletedMissionCount(MiniBoardEventType type) {
    const auto& missions = GetEventData(type).missionProgress;
    return int(
        std::count_if(missions.begin(), missions.end(), [](const auto& m) { return m && m->isCompleted; }));
}

// Gaps are not filled: with missions 0 and 2 completed and 1 still open, the result is 3. Entries
// that are null or not completed are skipped.
int MiniBoardEventPrefs::GetNextMissionIndex(MiniBoardEventType type) {
    const auto& missions = GetEventData(type).missionProgress;
    bool anyCompleted = false;
    int highest = 0;
    for (const auto& mission : missions) {
        if (!mission || !mission->isCompleted) continue;
        // The first completed index is taken as it is, so the starting 0 in highest does not take
        // part in the comparison.
        highest = anyCompleted ? std::max(highest, mission->missionIndex) : mission->missionIndex;
        anyCompleted = true;
    }
    return anyCompleted ? highest + 1 : 0;
}

void MiniBoardEventPrefs::AddMissionProgress(MiniBoardEventType type, int missionIndex) {
    MiniBoardMissionProgress& mission = GetMissionProgress(type, missionIndex);
    // Adding as unsigned makes an overflow wrap instead of being undefined: 2147483647 becomes
    // -2147483648.
    mission.currentMissionCount = int32_t(uint32_t(mission.currentMissionCount) + 1u);
    OnChanged();
}

// The flag is set as given, without looking at currentMissionCount, so the caller decides when a
// mission is complete. A mission without an entry gets one here.
void MiniBoardEventPrefs::SetMissionProgress(MiniBoardEventType type, int missionIndex, bool completed) {
    GetMissionProgress(type, missionIndex).isCompleted = completed;
    OnChanged();
}

void MiniBoardEventPrefs::SetBasicRewardReceived(MiniBoardEventType type, int missionIndex, bool received) {
    GetMissionProgress(type, missionIndex).isBasicReceived = received;
    OnChanged();
}

// A level not yet stored starts at 0 through operator[]: adding 5 to a level that holds 2 gives 7.
void MiniBoardEventPrefs::AddItemStorage(MiniBoardEventType type, int value, int64_t count) {
    GetEventData(type).itemStorage[value] += count;
    OnChanged();
}

std::pair<int, int64_t> MiniBoardEventPrefs::GetHighestValueCount(MiniBoardEventType type) {
    const auto& storage = GetEventData(type).itemStorage;
    // The map is sorted by level, so walking it backwards meets the highest level first. Counts of
    // 0 or below are passed over: with level 2 holding 5, level 4 holding 1 and level 6 holding 0,
    // the result is (4, 1).
    for (auto it = storage.rbegin(); it != storage.rend(); ++it)
        if (it->second > 0) return {it->first, it->second};
    return {1, 0};
}

bool MiniBoardEventPrefs::CanRemoveHighestItem(MiniBoardEventType type) {
    return GetHighestValueCount(type).second > 0;
}

int64_t MiniBoardEventPrefs::GetTotalItemStorageCount(MiniBoardEventType type) {
    int64_t total = 0;
    for (const auto& [level, count] : GetEventData(type).itemStorage)
        total += count;
    return total;
}

// The level must have an entry, so even a count of 0 is refused for a level that is not stored.
bool MiniBoardEventPrefs::CanRemoveItem(MiniBoardEventType type, int value, int count) {
    const auto& storage = GetEventData(type).itemStorage;
    auto it = storage.find(value);
    return it != storage.end() && it->second >= count;
}

void MiniBoardEventPrefs::RemoveItemFromStorage(MiniBoardEventType type, int value, int count) {
    if (!CanRemoveItem(type, value, count)) return;
    auto& storage = GetEventData(type).itemStorage;
    auto it = storage.find(value);
    it->second -= count;
    // With 3 items stored, removing 3 erases the level, while removing 2 leaves an entry of 1.
    if (it->second <= 0) storage.erase(it);
    OnChanged();
}

void MiniBoardEventPrefs::RemoveHighestItemFromStorage(MiniBoardEventType type) {
    if (!CanRemoveHighestItem(type)) return;
    // When the highest level holds a single item, this erases its entry, and the next call works
    // on the next lower level that has items.
    RemoveItemFromStorage(type, GetHighestValueCount(type).first, 1);
}

void MiniBoardEventPrefs::ClearStorage(MiniBoardEventType type) {
    GetEventData(type).itemStorage.clear();
    OnChanged();
}

// Uses find, so asking about a package without purchases adds no entry to the map.
int32_t MiniBoardEventPrefs::GetPurchaseCount(MiniBoardEventType type, const std::string& key) {
    const auto& counts = GetEventData(type).purchaseCount;
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

void MiniBoardEventPrefs::AddPurchaseCount(MiniBoardEventType type, const std::string& key, int32_t count) {
    int32_t& stored = GetEventData(type).purchaseCount[key];
    // The unsigned sum wraps on overflow, as in AddMissionProgress.
    stored = int32_t(uint32_t(stored) + uint32_t(count));
    OnChanged();
}

bool MiniBoardEventPrefs::IsFirstSession(MiniBoardEventType type) {
    return GetEventData(type).isFirstSession;
}

void MiniBoardEventPrefs::SetFirstSession(MiniBoardEventType type, bool first) {
    GetEventData(type).isFirstSession = first;
    OnChanged();
}

void MiniBoardEventPrefs::SetCurrentSnapShot(MiniBoardEventType type) {
    // A new object replaces the old snapshot, and passing false leaves startTicks at its default
    // instead of recording the present time.
    GetEventData(type).progressSnapShot = CountsOfNow(false);
}

// Returns a copy, so later snapshots do not change what the caller holds.
InfoSnapShot MiniBoardEventPrefs::GetCurrentSnapShot(MiniBoardEventType type) {
    const auto& snapshot = GetEventData(type).progressSnapShot;
    return snapshot ? *snapshot : InfoSnapShot();
}

// Does not call OnChanged, so a caller that wants the emptied record saved has to mark it.
void MiniBoardEventPrefs::Clear() {
    _eventBoardMap.clear();
}

const eng::NrbfClass<MiniBoardEventPrefs>& MiniBoardEventPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<MiniBoardEventPrefs>(KEY, GAME_LIBRARY)
                              .Field("_eventBoardMap", &MiniBoardEventPrefs::_eventBoardMap);
    return c;
}
