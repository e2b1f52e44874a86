/*
 * Resumes suspended coroutines from the frame loop. Suspend files frame and end-of-frame waits in
 * their lists, and other completions arrive through MakeReady. Tick and RunEndOfFrame resolve the
 * waits that are due, then drain _ready in RunReady. _inPass keeps passes from nesting and decides
 * whether a completed waiter goes to _ready or is held in _deferred for the next Tick. Live
 * promises form a linked list, so the destructor can reach each unfinished frame.
 */
#include "engine/async/TaskScheduler.h"

#include "engine/async/Task.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <algorithm>

namespace eng {
namespace {

TaskScheduler* s_current = nullptr;

/// Frame sums of 1/60 s reach a whole delay a hair late; this keeps a 0.1 s delay at 6 frames.
constexpr double TIME_EPSILON = 1e-9;

constexpr int OWN_WORKER_THREADS = 2;

} // namespace

TaskScheduler::TaskScheduler(WorkerPool* workers, MainThreadQueue* queue)
    : _workers(workers), _queue(queue ? queue : &MainThreadQueue::Default()),
      _mainThread(std::this_thread::get_id()) {}

TaskScheduler::~TaskScheduler() {
    // Set before the loop because each destroyed task finishes as canceled and completes the
    // waiters on it; MakeReady must drop those. Each destroy also runs ~PromiseBase, whose Unlink
    // moves _live on and so ends the loop.
    _shuttingDown = true;
    while (_live)
        _live->self.destroy();
    _ready.clear();
    _deferred.clear();
    _frameWaits.clear();
    _endOfFrameWaits.clear();
    if (s_current == this) s_current = nullptr;
}

TaskScheduler* TaskScheduler::Current() {
    return s_current;
}

void TaskScheduler::SetCurrent(TaskScheduler* scheduler) {
    s_current = scheduler;
}

WorkerPool& TaskScheduler::Workers() {
    if (!_workers) {
        _ownWorkers = std::make_unique<WorkerPool>(OWN_WORKER_THREADS, *_queue);
        _workers = _ownWorkers.get();
    }
    return *_workers;
}

void TaskScheduler::Tick(const FrameTimes& times) {
    if (_inPass) {
        Log::Error("TaskScheduler::Tick called from inside a task; ignored");
        return;
    }
    _times = times;
    ++_tick;
    _frameEnded = false;
    _inPass = true;
    // What became ready between passes goes first, in the order it became ready.
    for (auto& waiter : _deferred)
        _ready.push_back(std::move(waiter));
    _deferred.clear();
    // Polled with _inPass set, so waits cancelled by a timer go to _ready and resume in this Tick.
    // It comes before the frame waits are tested, which skips those already cancelled.
    CancellationSource::PollTimers();
    TestFrameWaits();
    RunReady();
    _inPass = false;
}

void TaskScheduler::RunEndOfFrame() {
    if (_inPass) {
        Log::Error("TaskScheduler::RunEndOfFrame called from inside a task; ignored");
        return;
    }
    _inPass = true;
    std::vector<std::shared_ptr<detail::Waiter>> batch;
    // The list is emptied first, so end-of-frame waits begun by the tasks resumed below are held
    // for the next call.
    batch.swap(_endOfFrameWaits);
    double now = MonotonicClock::NowSeconds();
    std::erase_if(batch, [](const auto& w) { return !w->IsPending(); });
    for (auto& w : batch) {
        bool timedOut = w->timeoutAt >= 0 && now >= w->timeoutAt - TIME_EPSILON;
        // Resolve sets the outcome without queueing, which leaves the order to Enqueue. Complete
        // would append each waiter at once, unsorted.
        w->Resolve(timedOut ? detail::WaitOutcome::TimedOut : detail::WaitOutcome::Done);
    }
    Enqueue(batch);
    RunReady();
    _inPass = false;
    _frameEnded = true;
}

void TaskScheduler::TestFrameWaits() {
    using detail::WaitKind;
    using detail::WaitOutcome;
    std::vector<std::shared_ptr<detail::Waiter>> testing;
    // A predicate may start a task that adds a frame wait, so the loop walks a separate list that
    // such a push cannot invalidate.
    testing.swap(_frameWaits);
    std::vector<std::shared_ptr<detail::Waiter>> kept;
    std::vector<std::shared_ptr<detail::Waiter>> batch;
    double now = MonotonicClock::NowSeconds();
    for (auto& w : testing) {
        if (!w->IsPending()) continue;
        // A wait begun during tick 5 has frame 5 and is first tested in tick 6. One begun after
        // that frame's RunEndOfFrame has frame 6, so tick 6 keeps it and tick 7 tests it.
        if (w->frame >= _tick) {
            kept.push_back(std::move(w));
            continue;
        }
        bool done = false;
        std::exception_ptr failure;
        switch (w->kind) {
        case WaitKind::NextFrame:
            done = true;
            break;
        case WaitKind::ScaledDelay:
            // Adds up scaled time: with a scaledDelta of 0.25 a delay of 1 s ends at the fourth
            // test, and with 0 it does not advance. RealDelay compares the clock with a fixed
            // deadline instead.
            w->elapsed += _times.scaledDelta;
            done = w->elapsed >= w->seconds - TIME_EPSILON;
            break;
        case WaitKind::RealDelay:
            done = now >= w->deadline - TIME_EPSILON;
            break;
        case WaitKind::Predicate:
            try {
                done = w->predicate();
            } catch (...) {
                failure = std::current_exception();
            }
            break;
        case WaitKind::External:
        case WaitKind::EndOfFrame:
            break;
        }
        // The predicate may have cancelled its own await.
        if (!w->IsPending()) continue;
        // The time-out is checked last, so a wait that completes in the same Tick its time-out
        // runs out counts as done. A negative timeoutAt means no time-out.
        if (failure)
            w->Resolve(WaitOutcome::Failed, failure);
        else if (done)
            w->Resolve(WaitOutcome::Done);
        else if (w->timeoutAt >= 0 && now >= w->timeoutAt - TIME_EPSILON)
            w->Resolve(WaitOutcome::TimedOut);
        else {
            kept.push_back(std::move(w));
            continue;
        }
        batch.push_back(std::move(w));
    }
    // Waits begun while testing (a predicate starting a task) come after the kept ones.
    for (auto& w : _frameWaits)
        kept.push_back(std::move(w));
    _frameWaits.swap(kept);
    Enqueue(batch);
}

void TaskScheduler::Enqueue(std::vector<std::shared_ptr<detail::Waiter>>& batch) {
    // Sorts only this batch: orders 7, 3, 5 are queued as 3, 5, 7, behind whatever is already in
    // _ready.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
    for (auto& w : batch)
        _ready.push_back(std::move(w));
}

void TaskScheduler::RunReady() {
    while (!_ready.empty()) {
        // Taken off the queue before resuming, since the resumed task may push more waiters. The
        // local pointer keeps this one alive meanwhile.
        std::shared_ptr<detail::Waiter> w = std::move(_ready.front());
        _ready.pop_front();
        // Must be tested first: an abandoned waiter's await is gone, so its promise and handle may
        // point to a destroyed frame.
        if (w->outcome == detail::WaitOutcome::Abandoned) continue;
        // The flag catches a stop that came after the waiter was resolved, for example as Done,
        // but before its turn here. Destroying the frame publishes the task as canceled.
        if (w->outcome == detail::WaitOutcome::Stopped || (w->promise && w->promise->stopRequested)) {
            w->handle.destroy();
            continue;
        }
        w->handle.resume();
    }
}

void TaskScheduler::MakeReady(std::shared_ptr<detail::Waiter> waiter) {
    if (_shuttingDown) return;
    (_inPass ? _ready : _deferred).push_back(std::move(waiter));
}

void TaskScheduler::Link(detail::PromiseBase* promise) {
    promise->nextLive = _live;
    if (_live) _live->prevLive = promise;
    _live = promise;
    ++_liveCount;
}

// Called once by ~PromiseBase for each Link. Without a previous entry the promise is the head, so
// _live moves to the next one.
void TaskScheduler::Unlink(detail::PromiseBase* promise) {
    if (promise->prevLive)
        promise->prevLive->nextLive = promise->nextLive;
    else if (_live == promise)
        _live = promise->nextLive;
    if (promise->nextLive) promise->nextLive->prevLive = promise->prevLive;
    promise->prevLive = promise->nextLive = nullptr;
    --_liveCount;
}

} // namespace eng
