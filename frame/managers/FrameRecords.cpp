#include "frame/managers/FrameRecords.h"

#include "frame/managers/MemoryFrameRecords.h"

namespace {
std::shared_ptr<FrameRecords>& Slot() {
    static std::shared_ptr<FrameRecords> records;
    return records;
}
} // namespace

FrameRecords& FrameRecords::Current() {
    if (auto& slot = Slot()) return *slot;
    if (_saved) return *_saved;
    // Frame code running without the save library (tools, tests) still gets consistent values.
    static MemoryFrameRecords memory;
    return memory;
}

std::string FrameRecords::CurrentMiniBoardEventName() const {
    return currentMiniBoardEvent ? currentMiniBoardEvent() : "None";
}

void FrameRecords::Set(std::shared_ptr<FrameRecords> records) {
    Slot() = std::move(records);
}
