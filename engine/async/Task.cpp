/*
 * Carries a task's outcome from its coroutine to the tasks awaiting it. A body that runs to its
 * end reaches FinishBody, which publishes through Finish. A frame destroyed earlier is published
 * as canceled by ~PromiseBase instead. Finish only queues the waiters, and the scheduler resumes
 * them later. A stop marks the promise, and the frame is destroyed at its next resume point.
 */
#include "engine/async/Task.h"

#include "engine/async/TaskScheduler.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <atomic>

namespace eng::detail {
namespace {

// Starts at 1, so the default finishOrder of 0 stays distinct from any finished task. Relaxed
// order is enough because only the counter's own increasing values matter.
uint64_t NextFinishOrder() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The type of a held exception can only be tested by rethrowing it. failure must not be null.
bool IsCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogForgottenFailure(const TaskStateBase& state) {
    Log::ErrorF("Task \"{}\" failed: {}", state.name.empty() ? "(unnamed)" : state.name,
                Describe(state.error));
}

} // namespace

bool TaskStateBase::Finish(TaskStatus result, std::exception_ptr failure) {
    // The first outcome wins; later calls change nothing and return false.
    if (status != TaskStatus::Running) return false;
    status = result;
    error = std::move(failure);
    finishOrder = NextFinishOrder();
    std::vector<std::weak_ptr<Waiter>> waiting;
    waiting.swap(continuations);
    for (auto& weak : waiting)
        if (auto waiter = weak.lock()) waiter->Complete(WaitOutcome::Done);
    if (forgotten && status == TaskStatus::Failed) LogForgottenFailure(*this);
    return true;
}

bool TaskStateBase::FinishWith(std::exception_ptr failure) {
    TaskStatus result = IsCancellation(failure) ? TaskStatus::Canceled : TaskStatus::Failed;
    return Finish(result, std::move(failure));
}

void TaskStateBase::AddContinuation(const std::shared_ptr<Waiter>& waiter) {
    // Waiters whose await is gone are pruned here, so a long-running task awaited and given up
    // many times does not collect dead entries.
    std::erase_if(continuations, [](const std::weak_ptr<Waiter>& w) { return w.expired(); });
    continuations.push_back(waiter);
}

void TaskStateBase::Forget(std::string taskName) {
    forgotten = true;
    name = std::move(taskName);
    // The task may have failed before it was forgotten; Finish has then already run without
    // logging. Otherwise Finish logs a later failure.
    if (status == TaskStatus::Failed) LogForgottenFailure(*this);
}

void TaskStateBase::ThrowIfFailed() const {
    if (status != TaskStatus::Failed && status != TaskStatus::Canceled) return;
    if (error) std::rethrow_exception(error);
    throw OperationCanceledException();
}

PromiseBase::PromiseBase() : scheduler(TaskScheduler::Current()), order(NextTaskOrder()) {
    if (scheduler) scheduler->Link(this);
}

PromiseBase::~PromiseBase() {
    stopRegistration.Dispose();
    if (scheduler) scheduler->Unlink(this);
    // The state is null if TaskPromise threw while creating it, since the base is destroyed then
    // too.
    if (!state) return;
    state->promise = nullptr;
    // Destroyed before finishing: stopped, or its scheduler shut down.
    if (!state->IsDone())
        state->Finish(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
}

void PromiseBase::FinishBody() noexcept {
    stopRegistration.Dispose();
    if (pendingError)
        state->FinishWith(pendingError);
    else
        state->Finish(TaskStatus::Succeeded);
}

void PromiseBase::RequestStop() {
    if (stopRequested) return;
    stopRequested = true;
    // A task that is running, or whose wait is already resolved, has no pending waiter. For it the
    // flag alone works: Suspend or RunReady checks it next.
    if (auto waiter = current.lock(); waiter && waiter->IsPending()) waiter->Complete(WaitOutcome::Stopped);
}

void StopTaskOn(const std::shared_ptr<TaskStateBase>& state, const CancellationToken& token) {
    PromiseBase* promise = state->promise;
    if (!promise) return;
    std::weak_ptr<TaskStateBase> weak = state;
    TaskScheduler* scheduler = promise->scheduler;
    // The callback holds the state weakly, as the task may end before a posted stop runs. The
    // promise is looked up again at that moment because ~PromiseBase clears it.
    promise->stopRegistration = token.Register([weak, scheduler] {
        auto stop = [weak] {
            if (auto s = weak.lock(); s && s->promise) s->promise->RequestStop();
        };
        if (!scheduler || scheduler->IsMainThread())
            stop();
        else
            scheduler->Queue().Post(stop);
    });
}

} // namespace eng::detail
