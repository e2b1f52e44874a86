/*
 * Keeps a time-sorted list of child tweens and callbacks and drives it to a requested time. The
 * building calls place entries relative to the running end or to the entry added last; MoveTo and
 * Rewind then walk the list and move each child through Tween::GotoInParent or Tween::Rewind.
 * Child code may kill or redirect the owner, so both check the owner's op after each child and
 * stop when it is stale.
 */
#include "engine/tween/SequenceTimeline.h"

#include <algorithm>

#include "engine/tween/Tween.h"

namespace eng {

void SequenceTimeline::Clear() {
    _entries.clear();
    _callbacks.clear();
    _duration = _lastAt = _position = 0;
}

// Tweens of 2 and 3 seconds, one appended and one joined, both sit at 0; the duration becomes 3,
// where the next Append goes.
void SequenceTimeline::Add(Entry entry, double end) {
    auto it = std::upper_bound(_entries.begin(), _entries.end(), entry.at,
                               [](double at, const Entry& e) { return at < e.at; });
    _entries.insert(it, entry);
    _lastAt = entry.at;
    _duration = std::max(_duration, end);
}

void SequenceTimeline::Append(Tween* tween) {
    Insert(_duration, tween);
}

void SequenceTimeline::Join(Tween* tween) {
    Insert(_lastAt, tween);
}

void SequenceTimeline::Insert(double at, Tween* tween) {
    at = std::max(0.0, at);
    // The span is read now, so a delay or loop count set later does not move the end.
    Add({at, tween, 0, false}, at + tween->Span());
}

void SequenceTimeline::AppendInterval(double seconds) {
    // A Join after an interval lands at its start: with duration 2 and interval 1, Join goes to 2
    // and Append to 3.
    _lastAt = _duration;
    _duration += std::max(0.0, seconds);
}

void SequenceTimeline::PrependInterval(double seconds) {
    seconds = std::max(0.0, seconds);
    for (Entry& e : _entries)
        e.at += seconds;
    _duration += seconds;
    _lastAt += seconds;
}

void SequenceTimeline::AppendCallback(std::function<void()> callback) {
    InsertCallback(_duration, std::move(callback));
}

void SequenceTimeline::InsertCallback(double at, std::function<void()> callback) {
    at = std::max(0.0, at);
    _callbacks.push_back(std::move(callback));
    Add({at, nullptr, uint32_t(_callbacks.size() - 1), false}, at);
}

bool SequenceTimeline::MoveTo(Tween& owner, double to, uint32_t op) {
    const double from = _position;
    _position = to;
    // An equal time counts as forward, so callbacks at 0 fire on a first move to 0.
    if (to >= from) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            if (e.at > to) break;
            if (!e.tween) {
                if (e.fired) continue;
                e.fired = true;
                if (!owner.FireTimelineCallback(_callbacks[e.callback], op)) return false;
                continue;
            }
            const double span = e.tween->Span();
            const double local = to - e.at;
            // A finished child past its end has nothing left to apply; setting it again could
            // overwrite a later tween of the same property.
            if (e.tween->IsComplete() && local >= span) continue;
            e.tween->GotoInParent(std::min(local, span), true);
            if (!owner.IsCurrent(op)) return false;
        }
        return true;
    }
    // Latest first, so the earliest child writes a shared property last. Callbacks neither fire
    // nor become ready again here; ResetFired does that.
    for (size_t i = _entries.size(); i-- > 0;) {
        Entry& e = _entries[i];
        if (!e.tween || !e.tween->HasStarted()) continue;
        const double span = e.tween->Span();
        const double local = to - e.at;
        if (e.tween->IsComplete() && local >= span) continue;
        e.tween->GotoInParent(std::min(local, span), false);
        if (!owner.IsCurrent(op)) return false;
    }
    return true;
}

bool SequenceTimeline::Rewind(Tween& owner, uint32_t op) {
    _position = 0;
    for (size_t i = _entries.size(); i-- > 0;) {
        Tween* child = _entries[i].tween;
        if (!child || !child->HasStarted()) continue;
        child->Rewind();
        if (!owner.IsCurrent(op)) return false;
    }
    ResetFired();
    return true;
}

void SequenceTimeline::ResetFired() {
    for (Entry& e : _entries)
        e.fired = false;
}

} // namespace eng
