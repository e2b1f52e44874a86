#pragma once
/// The timeline of a sequence: tweens and callbacks placed at times, and moving them to a new time.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Tween;

class SequenceTimeline {
public:
    struct Entry {
        double at = 0;
        Tween* tween = nullptr; // null for a callback
        uint32_t callback = 0;  // index into the callbacks when tween is null
        bool fired = false;
    };

    /// Forgets every entry; keeps capacity for reuse.
    void Clear();
    double Duration() const { return _duration; }
    const std::vector<Entry>& Entries() const { return _entries; }

    void Append(Tween* tween);
    /// At the time of the entry added just before.
    void Join(Tween* tween);
    void Insert(double at, Tween* tween);
    void AppendInterval(double seconds);
    /// Moves every entry later by `seconds`.
    void PrependInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(double at, std::function<void()> callback);

    /// Moves the timeline to `to` seconds: forward, children in time order and callbacks as they are passed;
    /// back, children in reverse order. False when the owner was killed or driven elsewhere by a callback
    /// (`op` stale).
    bool MoveTo(Tween& owner, double to, uint32_t op);
    /// Back to 0 without callbacks: started children return to their start values, latest first.
    bool Rewind(Tween& owner, uint32_t op);
    /// Lets every callback fire again on the next forward pass.
    void ResetFired();

private:
    void Add(Entry entry, double end);

    std::vector<Entry> _entries; // sorted by time, equal times in insertion order
    std::vector<std::function<void()>> _callbacks;
    double _duration = 0;
    double _lastAt = 0;
    double _position = 0;
};

} // namespace eng
