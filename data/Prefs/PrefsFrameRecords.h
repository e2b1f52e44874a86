#pragma once
/// The application frame's saved values, read from and written to the save records themselves.
#include "frame/managers/FrameRecords.h"

/// Every call goes to the live record through Prefs, so it stays right across loads and tests. Before the
/// save library is initialised the getters answer their fallbacks and the setters are dropped with an error.
class PrefsFrameRecords final : public FrameRecords {
public:
    bool GetBool(std::string_view key, bool fallback) const override;
    void SetBool(std::string_view key, bool value) override;
    int64_t GetLong(std::string_view key, int64_t fallback) const override;
    void SetLong(std::string_view key, int64_t value) override;
    bool HasKey(std::string_view key) const override;
    void ClearAllLifeCycles() override;

    uint32_t PlayerLevel() const override;
    int64_t Energy() const override;
    int64_t Gold() const override;
    int64_t Dia() const override;
    int CurrentChapter() const override;
    int CurrentScene() const override;
    int CurrentGroup() const override;
    int ChapterDecoCompletedCount() const override;
    int ChapterDecoTotalCount() const override;
    int MergeCount() const override;

    std::vector<DailyQuestProgress> TodayQuests() const override;
    int CompletedQuestCount() const override;
    void MarkQuestCompletedEventSent(int questId) override;
};
