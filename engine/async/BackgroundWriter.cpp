#include "engine/async/BackgroundWriter.h"

#include "engine/base/Log.h"

#include <exception>

namespace eng {

BackgroundWriter::~BackgroundWriter() {
    WaitAll();
}

void BackgroundWriter::Write(const std::string& key, std::function<void()> write) {
    if (!write) return;
    if (_synchronous) {
        RunWrite(key, write);
        return;
    }
    std::lock_guard lock(_mutex);
    Lane& lane = _lanes[key];
    lane.writes.push_back(std::move(write));
    if (lane.running) return;
    // The lane's previous thread has finished its last write; it only has to return.
    if (lane.thread.joinable()) lane.thread.join();
    lane.running = true;
    lane.thread = std::thread([this, key] { DrainLane(key); });
}

void BackgroundWriter::WaitAll() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&] {
        for (const auto& [key, lane] : _lanes)
            if (lane.running) return false;
        return true;
    });
    for (auto& [key, lane] : _lanes)
        if (lane.thread.joinable()) lane.thread.join();
}

void BackgroundWriter::SetSynchronous(bool on) {
    if (on) WaitAll();
    _synchronous = on;
}

void BackgroundWriter::DrainLane(const std::string& key) {
    std::unique_lock lock(_mutex);
    Lane& lane = _lanes[key];
    while (!lane.writes.empty()) {
        std::function<void()> write = std::move(lane.writes.front());
        lane.writes.pop_front();
        lock.unlock();
        RunWrite(key, write);
        lock.lock();
    }
    lane.running = false;
    _idle.notify_all();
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
