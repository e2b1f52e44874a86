/*
 * Runs queued jobs on a fixed set of threads and posts their completions to the main-thread queue.
 * Run pushes a job under the mutex and wakes one worker; WorkerLoop takes it out, runs it unlocked
 * through Execute, and signals _idle when nothing is left. After Shutdown, or in synchronous mode,
 * Run calls Execute itself.
 */
#include "engine/async/WorkerPool.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <exception>

namespace eng {

WorkerPool::WorkerPool(int threadCount, MainThreadQueue& queue)
    : _queue(queue), _threadCount(std::max(1, threadCount)) {
    _threads.reserve(_threadCount);
    for (int i = 0; i < _threadCount; ++i)
        _threads.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    Shutdown();
}

void WorkerPool::Run(std::function<void()> work, std::function<void()> done) {
    Job job{std::move(work), std::move(done)};
    {
        std::lock_guard lock(_mutex);
        if (!_synchronous && !_stopping) {
            _jobs.push_back(std::move(job));
            _wake.notify_one();
            return;
        }
    }
    // Reached with the mutex released, so the work may call Run itself.
    Execute(job);
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&] { return _jobs.empty() && _busy == 0; });
}

void WorkerPool::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads)
        t.join();
    _threads.clear();
}

void WorkerPool::WorkerLoop() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
        // Waking to an empty queue means the pool is stopping; while jobs remain, the worker keeps
        // taking them even then.
        if (_jobs.empty()) return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Counted under the same lock as the removal, so WaitIdle cannot see an empty queue and no
        // busy worker while a job is in hand.
        ++_busy;
        lock.unlock();
        Execute(job);
        lock.lock();
        --_busy;
        if (_jobs.empty() && _busy == 0) _idle.notify_all();
    }
}

void WorkerPool::Execute(Job& job) {
    if (job.work) {
        try {
            job.work();
        } catch (const std::exception& e) {
            Log::ErrorF("Worker job failed: {}", e.what());
        } catch (...) {
            Log::Error("Worker job failed: unknown exception");
        }
    }
    if (job.done) _queue.Post(std::move(job.done));
}

} // namespace eng
