/*
 * Implements the record interface with plain members, so nothing outlives the object. Callers
 * prepare a state by writing the public fields, and the getters hand those values back unchanged.
 * Keyed flags and numbers are reachable through the Get and Set calls alone.
 */
#pragma once
/// Frame records kept in memory for one run: the tests' set, and the fallback while no save records are
/// loaded.
#include <map>

#include "frame/managers/FrameRecords.h"

class MemoryFrameRecords final : public FrameRecords {
public:
    bool GetBool(std::string_view key, bool fallback) const override;
    void SetBool(std::string_view key, bool value) override;
    int64_t GetLong(std::string_view key, int64_t fallback) const override;
    void SetLong(std::string_view key, int64_t value) override;
    bool HasKey(std::string_view key) const override;
    // Counts the call and touches no stored key, so a caller can check that the clearing was
    // requested.
    void ClearAllLifeCycles() override { ++lifeCycleClears; }

    uint32_t PlayerLevel() const override { return playerLevel; }
    int64_t Energy() const override { return energy; }
    int64_t Gold() const override { return gold; }
    int64_t Dia() const override { return dia; }
    int CurrentChapter() const override { return chapter; }
    int CurrentScene() const override { return scene; }
    int CurrentGroup() const override { return group; }
    int ChapterDecoCompletedCount() const override { return decoCompleted; }
    int ChapterDecoTotalCount() const override { return decoTotal; }
    int MergeCount() const override { return merges; }

    // Returns a copy: editing the result leaves the stored quests as they were.
    std::vector<DailyQuestProgress> TodayQuests() const override { return quests; }
    int CompletedQuestCount() const override;
    void MarkQuestCompletedEventSent(int questId) override;
    std::string CurrentMiniBoardEventName() const override { return miniBoardEvent; }

    uint32_t playerLevel = 1;
    int64_t energy = 0;
    int64_t gold = 0;
    int64_t dia = 0;
    int chapter = 1;
    int scene = 1;
    int group = 1;
    int decoCompleted = 0;
    int decoTotal = 0;
    int merges = 0;
    std::vector<DailyQuestProgress> quests;
    std::string miniBoardEvent = "None";
    /// How often the period ends were dropped.
    int lifeCycleClears = 0;

private:
    // The transparent comparator lets find and contains take a string_view without building a
    // std::string for the lookup.
    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, int64_t, std::less<>> _longs;
};
