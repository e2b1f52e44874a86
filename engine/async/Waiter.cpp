/*
 * Implements a single await. Suspend builds a Waiter from the request and files it with the
 * scheduler; completion, cancellation, time-out and stop then compete to resolve it, and the first
 * one wins. Complete resolves and queues the waiter, while Resolve alone leaves queueing to the
 * caller. Once resumed, the awaiter calls ThrowIfFailed to turn a bad outcome into an exception.
 */
#include "engine/async/Waiter.h"

#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/TimeoutException.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"

#include <atomic>
#include <stdexcept>

namespace eng::detail {

uint64_t NextTaskOrder() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Waiter::Complete(WaitOutcome result, std::exception_ptr failure) {
    // Only the call that settles the outcome queues the waiter, so a coroutine is not resumed
    // twice for one await.
    if (!Resolve(result, std::move(failure))) return;
    if (scheduler) scheduler->MakeReady(shared_from_this());
}

bool Waiter::Resolve(WaitOutcome result, std::exception_ptr failure) {
    if (outcome != WaitOutcome::Pending) return false;
    outcome = result;
    error = std::move(failure);
    cancelRegistration.Dispose();
    return true;
}

void Waiter::Abandon() {
    // Overwrites even a settled outcome: the waiter may already be queued, and RunReady must see
    // that its frame is no longer to be touched.
    outcome = WaitOutcome::Abandoned;
    cancelRegistration.Dispose();
}

void Waiter::ThrowIfFailed() const {
    switch (outcome) {
    case WaitOutcome::Canceled:
        throw OperationCanceledException();
    case WaitOutcome::TimedOut:
        throw TimeoutException();
    case WaitOutcome::Failed:
        if (error) std::rethrow_exception(error);
        throw std::runtime_error("wait failed");
    default:
        break;
    }
}

bool Suspend(std::shared_ptr<Waiter>& out, std::coroutine_handle<> handle, PromiseBase* promise,
             WaitRequest request) {
    auto w = std::make_shared<Waiter>();
    // Handed out before the early returns, because on false the coroutine goes on at once and its
    // await_resume reads the outcome from this waiter.
    out = w;
    w->handle = handle;
    w->promise = promise;
    w->kind = request.kind;
    TaskScheduler* scheduler = promise ? promise->scheduler : TaskScheduler::Current();
    if (!scheduler) {
        w->Resolve(WaitOutcome::Failed,
                   std::make_exception_ptr(std::logic_error(
                       "task awaited without a TaskScheduler (none was current at creation)")));
        return false;
    }
    if (request.token.IsCancellationRequested()) {
        w->Resolve(WaitOutcome::Canceled);
        return false;
    }
    w->scheduler = scheduler;
    w->order = promise ? promise->order : NextTaskOrder();
    w->frame = scheduler->RegistrationFrame();
    w->seconds = request.seconds;
    w->predicate = std::move(request.predicate);
    // Both times count from one clock reading: at 100 s, a delay of 2 with a time-out of 0.5 gives
    // deadline 102 and timeoutAt 100.5.
    if (request.kind == WaitKind::RealDelay || request.timeout >= 0) {
        double now = MonotonicClock::NowSeconds();
        w->deadline = now + request.seconds;
        if (request.timeout >= 0) w->timeoutAt = now + request.timeout;
    }
    if (promise) {
        promise->current = w;
        // The stop came while the coroutine was running. Returning true keeps it suspended, so
        // RunReady can destroy the frame; returning false would let it run on.
        if (promise->stopRequested) {
            w->Complete(WaitOutcome::Stopped);
            return true;
        }
    }
    switch (request.kind) {
    // In no list: whoever owns the awaited work must call Complete.
    case WaitKind::External:
        break;
    case WaitKind::EndOfFrame:
        scheduler->_endOfFrameWaits.push_back(w);
        break;
    default:
        scheduler->_frameWaits.push_back(w);
        break;
    }
    if (request.token.CanBeCanceled()) {
        // Held weakly because the waiter owns this registration; a strong pointer in the callback
        // could keep both alive.
        std::weak_ptr<Waiter> weak = w;
        // Registering on a token cancelled meanwhile runs this at once: that queues the waiter, which is
        // fine.
        w->cancelRegistration = request.token.Register([weak, scheduler] {
            auto cancel = [weak] {
                if (auto waiter = weak.lock()) waiter->Complete(WaitOutcome::Canceled);
            };
            // Outcomes and queues are changed on the main thread only, so a cancellation from
            // another thread is posted there.
            if (scheduler->IsMainThread())
                cancel();
            else
                scheduler->Queue().Post(cancel);
        });
    }
    return true;
}

} // namespace eng::detail
