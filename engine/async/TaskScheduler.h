#pragma once
/// Resumes the engine's tasks at the frame loop's fixed points; one per engine instance.
#include "engine/async/FrameTimes.h"
#include "engine/async/Waiter.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace eng {

class MainThreadQueue;
class WorkerPool;

/// Tasks are resumed only inside Tick (the loop's "resume tasks and routines" step) and RunEndOfFrame (the
/// end-of-frame step), never inside the call that completed or cancelled what they awaited. An await that
/// becomes ready during one of these passes is resumed later in the same pass; one that becomes ready between
/// passes is resumed at the next Tick. Awaits resume in the order they became ready; those ready together
/// (the frame waits tested in one Tick, the end-of-frame waits) in task creation order.
///
/// Frame waits (next frame, delays, predicates, time-outs) are tested from the frame after the one they began
/// in. A frame ends with RunEndOfFrame, so a wait begun after it (in the next frame's update) belongs to the
/// next frame; one begun before the first Tick belongs to the first frame.
///
/// Main thread only. Tasks bind to the scheduler that is Current() when they are created.
class TaskScheduler {
public:
    /// `workers` runs RunOnWorker jobs (null: a two-thread pool of its own, made on first use); `queue`
    /// carries their results and cancellations made on other threads back to the main thread (null: the
    /// default queue, which the frame loop drains). The constructing thread is the main thread.
    explicit TaskScheduler(WorkerPool* workers = nullptr, MainThreadQueue* queue = nullptr);
    /// Destroys the frames of all unfinished tasks: their locals are destroyed and nothing more of them runs.
    /// Not to be called from inside a task.
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// The engine's scheduler, set by the engine (tests set their own).
    static TaskScheduler* Current();
    static void SetCurrent(TaskScheduler* scheduler);

    /// The "resume tasks and routines" step: polls CancelAfter timers, then resumes what became ready since
    /// the last pass, then tests the frame waits (delays add times.scaledDelta; predicates run once) and
    /// resumes those that finished, and everything that becomes ready meanwhile.
    void Tick(const FrameTimes& times);
    /// The end-of-frame step: resumes the end-of-frame waits begun before this call, and everything that
    /// becomes ready meanwhile.
    void RunEndOfFrame();

    /// The times of the last Tick.
    const FrameTimes& Times() const { return _times; }
    /// Tasks created on this scheduler whose coroutine has not finished.
    int LiveTaskCount() const { return _liveCount; }
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    WorkerPool& Workers();
    MainThreadQueue& Queue() { return *_queue; }

private:
    friend class detail::Waiter;
    friend struct detail::PromiseBase;
    friend bool detail::Suspend(std::shared_ptr<detail::Waiter>&, std::coroutine_handle<>,
                                detail::PromiseBase*, detail::WaitRequest);

    uint64_t RegistrationFrame() const { return _frameEnded ? _tick + 1 : _tick; }
    void MakeReady(std::shared_ptr<detail::Waiter> waiter);
    void Link(detail::PromiseBase* promise);
    void Unlink(detail::PromiseBase* promise);
    void TestFrameWaits();
    void Enqueue(std::vector<std::shared_ptr<detail::Waiter>>& batch);
    void RunReady();

    WorkerPool* _workers;
    std::unique_ptr<WorkerPool> _ownWorkers;
    MainThreadQueue* _queue;
    std::thread::id _mainThread;
    FrameTimes _times;
    uint64_t _tick = 0;
    bool _frameEnded = true;
    bool _inPass = false;
    bool _shuttingDown = false;
    std::vector<std::shared_ptr<detail::Waiter>> _frameWaits;
    std::vector<std::shared_ptr<detail::Waiter>> _endOfFrameWaits;
    std::deque<std::shared_ptr<detail::Waiter>> _ready;
    std::deque<std::shared_ptr<detail::Waiter>> _deferred;
    detail::PromiseBase* _live = nullptr;
    int _liveCount = 0;
};

} // namespace eng
