/*
 * Collects functions under a mutex and runs them as a batch outside it, so a callback may itself
 * call Post or PendingCount without deadlocking.
 */
#include "engine/base/MainThreadQueue.h"

#include "engine/base/Log.h"

#include <exception>

namespace eng {

MainThreadQueue& MainThreadQueue::Default() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(fn));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // The swap leaves the shared list empty for posts made while the batch runs; their
        // push_back would invalidate a loop over _items itself.
        batch.swap(_items);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::ErrorF("Main-thread callback failed: {}", e.what());
        } catch (...) {
            Log::Error("Main-thread callback failed: unknown exception");
        }
    }
    return int(batch.size());
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

} // namespace eng
