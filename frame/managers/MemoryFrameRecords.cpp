/*
 * Keeps flags and numbers in two separate maps, so one key can hold both a bool and a long without
 * either replacing the other. The quest calls work directly on the public quests list.
 */
#include "frame/managers/MemoryFrameRecords.h"

bool MemoryFrameRecords::GetBool(std::string_view key, bool fallback) const {
    auto it = _bools.find(key);
    return it == _bools.end() ? fallback : it->second;
}

void MemoryFrameRecords::SetBool(std::string_view key, bool value) {
    _bools.insert_or_assign(std::string(key), value);
}

int64_t MemoryFrameRecords::GetLong(std::string_view key, int64_t fallback) const {
    auto it = _longs.find(key);
    return it == _longs.end() ? fallback : it->second;
}

void MemoryFrameRecords::SetLong(std::string_view key, int64_t value) {
    _longs.insert_or_assign(std::string(key), value);
}

bool MemoryFrameRecords::HasKey(std::string_view key) const {
    return _bools.contains(key) || _longs.contains(key);
}

int MemoryFrameRecords::CompletedQuestCount() const {
    int count = 0;
    // Progress past the goal still counts: 5 of 5 and 7 of 5 are both complete.
    for (const auto& quest : quests)
        if (quest.progress >= quest.goal) ++count;
    return count;
}

void MemoryFrameRecords::MarkQuestCompletedEventSent(int questId) {
    // An unknown id changes nothing.
    for (auto& quest : quests)
        if (quest.id == questId) quest.completedEventSent = true;
}
