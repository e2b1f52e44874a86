#pragma once
/// Awaits on the frame loop: next frame, end of frame, game-time and real-time delays, conditions.
#include "engine/async/TimeoutException.h"
#include "engine/async/Waiter.h"
#include "engine/base/Cancellation.h"

#include <coroutine>
#include <functional>
#include <memory>

namespace eng {

/// Pass as `timeout` for no time-out.
constexpr double NO_TIMEOUT = -1;

namespace detail {

/// One frame wait; use it directly in co_await inside a Task.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitRequest request) : _request(std::move(request)) {}
    ~WaitAwaiter() {
        if (_waiter) _waiter->Abandon();
    }
    /// Movable before it is awaited (to pass a wait along).
    WaitAwaiter(WaitAwaiter&&) = default;
    WaitAwaiter& operator=(WaitAwaiter&&) = delete;

    bool await_ready();
    template <class P> bool await_suspend(std::coroutine_handle<P> handle) {
        return Suspend(_waiter, handle, PromiseOf(handle), std::move(_request));
    }
    void await_resume();

private:
    WaitRequest _request;
    std::shared_ptr<Waiter> _waiter;
    bool _canceledEarly = false;
};

} // namespace detail

// Every wait takes an optional token (cancelling it ends the await with OperationCanceledException, also when
// it is already cancelled at the await) and an optional time-out in real seconds (running out ends the await
// with TimeoutException; it is tested with the frame waits in Tick, and at RunEndOfFrame for EndOfFrame).

/// Resumes in the next frame's Tick.
detail::WaitAwaiter NextFrame(CancellationToken token = {}, double timeout = NO_TIMEOUT);
/// Resumes in this frame's RunEndOfFrame (the next one if awaited during it).
detail::WaitAwaiter EndOfFrame(CancellationToken token = {}, double timeout = NO_TIMEOUT);
/// Game time: adds each following frame's scaled delta until `seconds` are reached, so it stands still at
/// time scale 0. Waits at least one frame, even for 0.
detail::WaitAwaiter Delay(double seconds, CancellationToken token = {}, double timeout = NO_TIMEOUT);
/// Real time on the monotonic clock, tested once per Tick from the next frame on.
detail::WaitAwaiter DelayRealtime(double seconds, CancellationToken token = {}, double timeout = NO_TIMEOUT);
/// Tests `predicate` at the await (true: goes on at once) and then once per Tick. A throwing predicate fails
/// the await with its exception.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {},
                              double timeout = NO_TIMEOUT);
/// WaitUntil of the negated predicate.
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {},
                              double timeout = NO_TIMEOUT);

} // namespace eng
