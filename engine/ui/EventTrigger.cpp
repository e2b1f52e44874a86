#include "engine/ui/EventTrigger.h"

namespace eng {

void EventTrigger::Add(PointerEventKind kind, std::function<void(PointerEventData&)> fn) {
    Entry e;
    e.eventId = kind;
    e.callback.Add(this, std::move(fn));
    _entries.push_back(std::move(e));
}

bool EventTrigger::HandlesPointerEvent(PointerEventKind kind) const {
    for (const auto& e : _entries)
        if (e.eventId == kind) return true;
    return false;
}

void EventTrigger::Fire(PointerEventKind kind, PointerEventData& data) {
    // Callbacks may refill the list; run the entries there were at the start.
    std::vector<Event<PointerEventData&>> callbacks;
    for (const auto& e : _entries)
        if (e.eventId == kind) callbacks.push_back(e.callback);
    for (auto& cb : callbacks)
        cb.Raise(data);
}

} // namespace eng
