#pragma once
/// Hands work from any thread to the main thread: posts are run first-in first-out when the frame loop
/// drains.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    /// The queue the frame loop drains; other threads post outside callbacks here.
    static MainThreadQueue& Default();

    /// Any thread. Empty functions are ignored.
    void Post(std::function<void()> fn);
    /// Main thread: runs what was posted before this call, in posting order; posts made meanwhile wait for
    /// the next drain. A throwing function is logged and the rest still run. Returns how many ran.
    int Drain();
    size_t PendingCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _items;
};

} // namespace eng
