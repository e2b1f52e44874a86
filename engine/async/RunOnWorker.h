#pragma once
/// Runs a function on a worker thread and resumes the awaiting task on the main thread with its result.
#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Cancellation.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace eng {
namespace detail {

template <class R> struct WorkerCall {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
};

template <class R, class F> class WorkerAwaiter {
public:
    WorkerAwaiter(F fn, CancellationToken token)
        : _fn(std::make_shared<F>(std::move(fn))), _token(std::move(token)) {}
    ~WorkerAwaiter() {
        if (_waiter) _waiter->Abandon();
    }
    WorkerAwaiter(const WorkerAwaiter&) = delete;
    WorkerAwaiter& operator=(const WorkerAwaiter&) = delete;

    bool await_ready() const noexcept { return false; }

    template <class P> bool await_suspend(std::coroutine_handle<P> handle) {
        WaitRequest request;
        request.token = _token;
        if (!Suspend(_waiter, handle, PromiseOf(handle), std::move(request))) return false;
        auto call = _call = std::make_shared<WorkerCall<R>>();
        std::weak_ptr<Waiter> weak = _waiter;
        _waiter->scheduler->Workers().Run(
            [call, fn = _fn] {
                try {
                    if constexpr (std::is_void_v<R>)
                        (*fn)();
                    else
                        call->value.emplace((*fn)());
                } catch (...) {
                    call->error = std::current_exception();
                }
            },
            [weak] {
                if (auto waiter = weak.lock()) waiter->Complete(WaitOutcome::Done);
            });
        return true;
    }

    R await_resume() {
        _waiter->ThrowIfFailed();
        if (_call->error) std::rethrow_exception(_call->error);
        if constexpr (!std::is_void_v<R>) return std::move(*_call->value);
    }

private:
    std::shared_ptr<F> _fn;
    CancellationToken _token;
    std::shared_ptr<Waiter> _waiter;
    std::shared_ptr<WorkerCall<R>> _call;
};

} // namespace detail

/// Starts `fn` on the scheduler's worker pool at once; the task resumes on the main thread (the worker posts
/// to the main-thread queue, the next Tick resumes it) with fn's result, or rethrows what fn threw. A
/// cancelled token ends the await with OperationCanceledException; fn still runs to its end and its result is
/// dropped.
template <class F, class R = std::invoke_result_t<F&>>
Task<R> RunOnWorker(F fn, CancellationToken token = {}) {
    if constexpr (std::is_void_v<R>)
        co_await detail::WorkerAwaiter<R, F>(std::move(fn), std::move(token));
    else
        co_return co_await detail::WorkerAwaiter<R, F>(std::move(fn), std::move(token));
}

} // namespace eng
