#pragma once
/// The saved values the application frame reads and writes (SimplePrefs, DLCPrefs and the player, currency,
/// decoration, action-log and daily-quest records), behind one seam so frame code and its tests need no save
/// files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/types/RewardItem.h"

/// One of today's daily quests as the analytics wrapper sees it.
struct DailyQuestProgress {
    int id = 0;
    /// The quest's action, as the lower-case name of its action type.
    std::string actionType;
    int64_t progress = 0;
    int64_t goal = 0;
    RewardItem reward;
    /// The quest-complete analytics event went out already.
    bool completedEventSent = false;
};

class FrameRecords {
public:
    virtual ~FrameRecords() = default;

    // SimplePrefs: flags and tutorial start ticks.
    virtual bool GetBool(std::string_view key, bool fallback) const = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual int64_t GetLong(std::string_view key, int64_t fallback) const = 0;
    virtual void SetLong(std::string_view key, int64_t value) = 0;
    /// The key is present under any value type.
    virtual bool HasKey(std::string_view key) const = 0;

    // DLCPrefs: drops every saved period end.
    virtual void ClearAllLifeCycles() = 0;

    // PlayPrefs and CurrencyPrefs.
    virtual uint32_t PlayerLevel() const = 0;
    virtual int64_t Energy() const = 0;
    virtual int64_t Gold() const = 0;
    virtual int64_t Dia() const = 0;

    // MetaPrefs: the current chapter, scene and group, and the current chapter's decoration spots.
    virtual int CurrentChapter() const = 0;
    virtual int CurrentScene() const = 0;
    virtual int CurrentGroup() const = 0;
    virtual int ChapterDecoCompletedCount() const = 0;
    virtual int ChapterDecoTotalCount() const = 0;

    // ActionLogPrefs: the all-time count of board merges.
    virtual int MergeCount() const = 0;

    // DailyQuestPrefs.
    /// Today's quests that have a table row, in list order.
    virtual std::vector<DailyQuestProgress> TodayQuests() const = 0;
    /// Today's quests whose progress reached the goal.
    virtual int CompletedQuestCount() const = 0;
    virtual void MarkQuestCompletedEventSent(int questId) = 0;

    // The running mini-board schedule of GameContentsManager.
    /// The event type's name, "None" while no schedule runs. Default: currentMiniBoardEvent.
    virtual std::string CurrentMiniBoardEventName() const;
    /// Answers the default above; set by the composition root, since the schedule is the board's.
    static inline std::function<std::string()> currentMiniBoardEvent;

    /// The records in use: the ones set last, else the save records once they are loaded, else an in-memory
    /// set for the run.
    static FrameRecords& Current();
    /// Null goes back to the save records.
    static void Set(std::shared_ptr<FrameRecords> records);
    /// The save library hands its records in when it has loaded them, and null when it is reset.
    static void SetSaved(FrameRecords* saved) { _saved = saved; }

private:
    static inline FrameRecords* _saved = nullptr;
};
