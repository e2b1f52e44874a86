#pragma once
/// A main-thread coroutine: it starts at once and the task scheduler alone resumes it after each suspension.
#include "engine/async/Waiter.h"
#include "engine/base/Cancellation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

enum class TaskStatus : uint8_t { Running, Succeeded, Failed, Canceled };

template <class T> class Task;
template <class T> class CompletionSource;

namespace detail {

/// The outcome of one task, shared by its Task handles, its coroutine and completion sources.
struct TaskStateBase {
    TaskStatus status = TaskStatus::Running;
    /// The failure, or the OperationCanceledException of a cancelled task.
    std::exception_ptr error;
    std::vector<std::weak_ptr<Waiter>> continuations;
    /// The coroutine while its frame exists; null for completion sources.
    PromiseBase* promise = nullptr;
    /// Order of finishing among all tasks (WhenAny picks the earliest).
    uint64_t finishOrder = 0;
    bool forgotten = false;
    std::string name;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    bool IsDone() const { return status != TaskStatus::Running; }
    /// Sets the outcome once and queues every awaiting coroutine; false if already finished.
    bool Finish(TaskStatus result, std::exception_ptr failure = nullptr);
    /// Finishes as canceled for an OperationCanceledException, as failed for anything else.
    bool FinishWith(std::exception_ptr failure);
    void AddContinuation(const std::shared_ptr<Waiter>& waiter);
    void Forget(std::string taskName);
    void ThrowIfFailed() const;
};

template <class T> struct TaskState : TaskStateBase { std::optional<T> value; };
template <> struct TaskState<void> : TaskStateBase {};

struct PromiseBase {
    PromiseBase();
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    struct FinalAwaiter {
        PromiseBase* promise;
        /// Publishes the outcome, then lets the frame run off its end so it destroys itself.
        bool await_ready() noexcept {
            promise->FinishBody();
            return true;
        }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };

    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception() noexcept { pendingError = std::current_exception(); }

    void FinishBody() noexcept;
    /// Ends the task at its next resume point: its frame is destroyed there instead of resumed.
    void RequestStop();

    TaskScheduler* scheduler = nullptr;
    uint64_t order = 0;
    std::coroutine_handle<> self;
    std::shared_ptr<TaskStateBase> state;
    /// The await it is suspended in (or last was).
    std::weak_ptr<Waiter> current;
    bool stopRequested = false;
    CancellationRegistration stopRegistration;
    std::exception_ptr pendingError;
    PromiseBase* prevLive = nullptr;
    PromiseBase* nextLive = nullptr;
};

template <class T> struct TaskPromise : PromiseBase {
    TaskPromise() {
        state = std::make_shared<TaskState<T>>();
        state->promise = this;
    }
    Task<T> get_return_object();
    void return_value(T value) { static_cast<TaskState<T>&>(*state).value.emplace(std::move(value)); }
};

template <> struct TaskPromise<void> : PromiseBase {
    TaskPromise() {
        state = std::make_shared<TaskState<void>>();
        state->promise = this;
    }
    Task<void> get_return_object();
    void return_void() {}
};

/// co_await on a Task: resumes when the task finishes, with its value, failure or cancellation.
template <class T, bool MOVE> class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}
    ~TaskAwaiter() {
        if (_waiter) _waiter->Abandon();
    }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;

    bool await_ready() const noexcept { return !_state || _state->IsDone(); }

    template <class P> bool await_suspend(std::coroutine_handle<P> handle) {
        if (!Suspend(_waiter, handle, PromiseOf(handle), {})) return false;
        _state->AddContinuation(_waiter);
        return true;
    }

    T await_resume() {
        if (!_state) throw std::logic_error("awaited an empty task");
        if (_waiter) _waiter->ThrowIfFailed();
        _state->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (MOVE)
                return std::move(*_state->value);
            else
                return *_state->value;
        }
    }

private:
    std::shared_ptr<TaskState<T>> _state;
    std::shared_ptr<Waiter> _waiter;
};

/// Access to a task's shared state for this module's combinators.
struct TaskAccess {
    template <class T> static const std::shared_ptr<TaskState<T>>& State(const Task<T>& task) {
        return task._state;
    }
};

void StopTaskOn(const std::shared_ptr<TaskStateBase>& state, const CancellationToken& token);

} // namespace detail

/// The result of a coroutine on the main thread. Eager: calling the coroutine runs its body synchronously up
/// to the first await that has to wait; from then on the TaskScheduler resumes it in its Tick or
/// RunEndOfFrame. Failures are captured into the task (awaiting it rethrows them); an
/// OperationCanceledException ending the body makes the task canceled rather than failed. Move-only. Dropping
/// an unfinished Task does not stop it; its failure then goes unobserved, so use Forget to have it logged.
template <class T = void> class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    /// False for a default-constructed or moved-from task.
    bool IsValid() const { return _state != nullptr; }
    /// An empty task reports Canceled.
    TaskStatus Status() const { return _state ? _state->status : TaskStatus::Canceled; }
    bool IsDone() const { return !_state || _state->IsDone(); }
    /// The failure or cancellation, once finished that way.
    std::exception_ptr Error() const { return _state ? _state->error : nullptr; }

    /// Fire and forget: lets the task run on; a failure is logged as an error naming it, a cancellation is
    /// not. Leaves this Task empty.
    void Forget(std::string name = {}) {
        if (_state) _state->Forget(std::move(name));
        _state.reset();
    }

    /// Ties the task to an owner: once `token` is cancelled the task never runs again. Its frame is destroyed
    /// at the next resume point (locals destroyed, catch blocks skipped) and it ends canceled. Tasks it
    /// awaits are not stopped with it. A later call replaces the token. This is how component routines stop
    /// for good.
    void StopOn(const CancellationToken& token) {
        if (_state) detail::StopTaskOn(_state, token);
    }

    /// Awaiting an lvalue copies the value; awaiting an rvalue moves it out.
    detail::TaskAwaiter<T, false> operator co_await() & { return detail::TaskAwaiter<T, false>(_state); }
    detail::TaskAwaiter<T, true> operator co_await() && { return detail::TaskAwaiter<T, true>(_state); }

private:
    friend struct detail::TaskPromise<T>;
    friend class CompletionSource<T>;
    friend struct detail::TaskAccess;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {

template <class T> Task<T> TaskPromise<T>::get_return_object() {
    self = std::coroutine_handle<TaskPromise>::from_promise(*this);
    return Task<T>(std::static_pointer_cast<TaskState<T>>(state));
}

inline Task<void> TaskPromise<void>::get_return_object() {
    self = std::coroutine_handle<TaskPromise>::from_promise(*this);
    return Task<void>(std::static_pointer_cast<TaskState<void>>(state));
}

} // namespace detail
} // namespace eng
