/*
 * Waits on the shared states of several tasks, either until all have finished or until one has.
 * Two coroutines do the work by awaiting small awaiters, which suspend through Suspend and
 * register their waiter with the states. The awaiters throw only when the wait itself was canceled
 * or failed; the coroutines then read the states' own status and turn it into the combined result.
 */
#include "engine/async/WhenAll.h"

#include <limits>
#include <stdexcept>

namespace eng::detail {
namespace {

/// Resumes once the first of several states has finished (at once if one already has).
class AnyAwaiter {
public:
    explicit AnyAwaiter(const StateList& states) : _states(states) {}
    // The states were handed the waiter, so a later finisher must find it abandoned instead of
    // resuming a coroutine that has moved on.
    ~AnyAwaiter() {
        if (_waiter) _waiter->Abandon();
    }
    AnyAwaiter(const AnyAwaiter&) = delete;
    AnyAwaiter& operator=(const AnyAwaiter&) = delete;

    bool await_ready() const {
        for (const auto& s : _states)
            if (s->IsDone()) return true;
        return false;
    }
    template <class P> bool await_suspend(std::coroutine_handle<P> handle) {
        if (!Suspend(_waiter, handle, PromiseOf(handle), {})) return false;
        // One waiter goes to all the states; the first outcome it records wins, so later finishers
        // do not resume the coroutine again.
        for (const auto& s : _states)
            s->AddContinuation(_waiter);
        return true;
    }
    /// The index of the earliest finisher.
    size_t await_resume() const {
        if (_waiter) _waiter->ThrowIfFailed();
        size_t best = 0;
        uint64_t bestOrder = std::numeric_limits<uint64_t>::max();
        // Several may have finished before the coroutine runs again, so the lowest finishOrder
        // decides: orders 7 and 4 give index 1.
        for (size_t i = 0; i < _states.size(); ++i) {
            if (_states[i]->IsDone() && _states[i]->finishOrder < bestOrder) {
                best = i;
                bestOrder = _states[i]->finishOrder;
            }
        }
        return best;
    }

private:
    const StateList& _states;
    std::shared_ptr<Waiter> _waiter;
};

/// Resumes once one state has finished, without taking its outcome.
class DoneAwaiter {
public:
    explicit DoneAwaiter(std::shared_ptr<TaskStateBase> state) : _state(std::move(state)) {}
    ~DoneAwaiter() {
        if (_waiter) _waiter->Abandon();
    }
    DoneAwaiter(const DoneAwaiter&) = delete;
    DoneAwaiter& operator=(const DoneAwaiter&) = delete;

    bool await_ready() const { return _state->IsDone(); }
    template <class P> bool await_suspend(std::coroutine_handle<P> handle) {
        if (!Suspend(_waiter, handle, PromiseOf(handle), {})) return false;
        _state->AddContinuation(_waiter);
        return true;
    }
    void await_resume() const {
        if (_waiter) _waiter->ThrowIfFailed();
    }

private:
    std::shared_ptr<TaskStateBase> _state;
    std::shared_ptr<Waiter> _waiter;
};

void RequireValid(const StateList& states, const char* what) {
    for (const auto& s : states)
        if (!s) throw std::invalid_argument(what);
}

} // namespace

Task<void> WhenAllStates(StateList states) {
    RequireValid(states, "WhenAll given an empty task");
    // Waiting in turn takes no longer than the slowest task, since finished states pass
    // await_ready without suspending.
    for (const auto& s : states)
        co_await DoneAwaiter(s);
    bool canceled = false;
    // A failure outranks a cancellation wherever it stands: canceled, failed, failed throws the
    // second task's error.
    for (const auto& s : states) {
        if (s->status == TaskStatus::Failed) std::rethrow_exception(s->error);
        canceled = canceled || s->status == TaskStatus::Canceled;
    }
    if (canceled) throw OperationCanceledException();
}

Task<size_t> WhenAnyStates(StateList states) {
    if (states.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    RequireValid(states, "WhenAny given an empty task");
    size_t first = co_await AnyAwaiter(states);
    states[first]->ThrowIfFailed();
    co_return first;
}

} // namespace eng::detail
