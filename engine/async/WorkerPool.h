#pragma once
/// A fixed set of worker threads for background jobs whose completion returns through the main-thread queue.
#include "engine/base/MainThreadQueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
public:
    explicit WorkerPool(int threadCount, MainThreadQueue& queue = MainThreadQueue::Default());
    /// Shutdown.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Any thread. Runs `work` on a worker, then posts `done` (if given) to the main-thread queue. A throwing
    /// job is logged; `done` is posted anyway.
    void Run(std::function<void()> work, std::function<void()> done = {});

    /// Test hook: while on, Run executes the work on the calling thread before returning (done is still
    /// posted).
    void SetSynchronous(bool on) { _synchronous = on; }
    /// Blocks until no job is queued or running.
    void WaitIdle();
    /// Runs the jobs already queued, then joins the threads. Later Runs execute on the calling thread.
    void Shutdown();
    int ThreadCount() const { return _threadCount; }

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    void WorkerLoop();
    void Execute(Job& job);

    MainThreadQueue& _queue;
    int _threadCount;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    int _busy = 0;
    bool _stopping = false;
    std::atomic<bool> _synchronous{false};
    std::vector<std::thread> _threads;
};

} // namespace eng
