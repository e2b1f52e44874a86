/*
 * Holds the one shared record store, creating one in memory when none is set.
 */
#include "frame/FrameRecords.h"

#include "frame/MemoryFrameRecords.h"

namespace {
std::shared_ptr<FrameRecords>& Slot() {
    static std::shared_ptr<FrameRecords> records;
    return records;
}
} // namespace

FrameRecords& FrameRecords::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<MemoryFrameRecords>();
    return *slot;
}

// After a null, the next Current creates a fresh in-memory store.
void FrameRecords::Set(std::shared_ptr<FrameRecords> records) {
    Slot() = std::move(records);
}
