/*
 * Queues writes in one lane per key, each drained by its own thread, with one mutex guarding all
 * lanes and the writes themselves run outside it. Write marks a lane as running before its thread
 * gets going, and DrainLane clears the mark once the queue is empty; WaitAll relies on that mark.
 */
#include "engine/async/BackgroundWriter.h"

#include "engine/base/Log.h"

#include <exception>

namespace eng {

BackgroundWriter::~BackgroundWriter() {
    WaitAll();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _work.notify_all();
    // Joined without the mutex, since a waking thread must take it again to leave its wait.
    for (auto& [key, lane] : _lanes)
        if (lane.thread.joinable()) lane.thread.join();
}

void BackgroundWriter::Write(const std::string& key, std::function<void()> write) {
    if (!write) return;
    if (_synchronous) {
        RunWrite(key, write);
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(_mutex);
        Lane& lane = _lanes[key];
        lane.writes.push_back(std::move(write));
        // The draining thread takes the mutex before it checks the queue again, so it will find
        // this write.
        if (lane.running) return;
        lane.running = true;
        if (_keepThreads && lane.thread.joinable()) {
            wake = true;
        } else {
            // The lane's previous thread has finished its last write; it only has to return.
            if (lane.thread.joinable()) lane.thread.join();
            lane.thread = std::thread([this, key] { DrainLane(key); });
        }
    }
    // All lanes share one condition variable, so notify_one could wake the wrong lane.
    if (wake) _work.notify_all();
}

void BackgroundWriter::WaitAll() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&] {
        for (const auto& [key, lane] : _lanes)
            if (lane.running) return false;
        return true;
    });
}

void BackgroundWriter::SetSynchronous(bool on) {
    // Queued writes finish first, so they can't land after newer ones run on the calling thread.
    if (on) WaitAll();
    _synchronous = on;
}

void BackgroundWriter::DrainLane(const std::string& key) {
    std::unique_lock lock(_mutex);
    // Map nodes don't move, so this reference survives other keys being added while the mutex is
    // released.
    Lane& lane = _lanes[key];
    for (;;) {
        while (!lane.writes.empty()) {
            std::function<void()> write = std::move(lane.writes.front());
            lane.writes.pop_front();
            lock.unlock();
            RunWrite(key, write);
            // Destroys the captures while unlocked and before the lane reports idle; a destructor
            // that calls Write would otherwise deadlock.
            write = nullptr;
            lock.lock();
        }
        lane.running = false;
        _idle.notify_all();
        if (!_keepThreads) return;
        _work.wait(lock, [&] { return _stopping || !lane.writes.empty(); });
        // An empty queue here means the writer is stopping.
        if (lane.writes.empty()) return;
    }
}

void BackgroundWriter::RunWrite(const std::string& key, std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& e) {
        Log::ErrorF("Background write \"{}\" failed: {}", key, e.what());
    } catch (...) {
        Log::ErrorF("Background write \"{}\" failed: unknown exception", key);
    }
}

} // namespace eng
