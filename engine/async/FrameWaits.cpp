/*
 * Builds the awaiters for frame waits and decides whether an await suspends at all. Each public
 * function packs its arguments into a WaitRequest through Make; await_ready then settles early
 * cancellation and conditions that already hold, and await_resume reports the outcome as a normal
 * return or an exception.
 */
#include "engine/async/FrameWaits.h"

namespace eng {
namespace detail {

// Cancellation is tested first, so a cancelled token wins over a true predicate, which is then not
// even called. The other kinds always suspend, even a delay of 0 seconds. If the predicate throws
// here, the exception leaves the co_await directly.
bool WaitAwaiter::await_ready() {
    if (_request.token.IsCancellationRequested()) {
        _canceledEarly = true;
        return true;
    }
    return _request.kind == WaitKind::Predicate && _request.predicate();
}

void WaitAwaiter::await_resume() {
    if (_canceledEarly) throw OperationCanceledException();
    // There is no waiter when the predicate held at once, and the await then simply returns.
    if (_waiter) _waiter->ThrowIfFailed();
}

} // namespace detail

namespace {

// Kinds that don't use seconds or a predicate leave them at 0 and empty; await_ready calls the
// predicate for the Predicate kind alone.
detail::WaitAwaiter Make(detail::WaitKind kind, CancellationToken token, double timeout, double seconds = 0,
                         std::function<bool()> predicate = {}) {
    detail::WaitRequest request;
    request.kind = kind;
    request.token = std::move(token);
    request.timeout = timeout;
    request.seconds = seconds;
    request.predicate = std::move(predicate);
    return detail::WaitAwaiter(std::move(request));
}

} // namespace

detail::WaitAwaiter NextFrame(CancellationToken token, double timeout) {
    return Make(detail::WaitKind::NextFrame, std::move(token), timeout);
}

detail::WaitAwaiter EndOfFrame(CancellationToken token, double timeout) {
    return Make(detail::WaitKind::EndOfFrame, std::move(token), timeout);
}

detail::WaitAwaiter Delay(double seconds, CancellationToken token, double timeout) {
    return Make(detail::WaitKind::ScaledDelay, std::move(token), timeout, seconds);
}

detail::WaitAwaiter DelayRealtime(double seconds, CancellationToken token, double timeout) {
    return Make(detail::WaitKind::RealDelay, std::move(token), timeout, seconds);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token, double timeout) {
    return Make(detail::WaitKind::Predicate, std::move(token), timeout, 0, std::move(predicate));
}

detail::WaitAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token, double timeout) {
    // The lambda owns the predicate because it is called again in later frames, after this
    // function has returned.
    auto negated = [p = std::move(predicate)] { return !p(); };
    return Make(detail::WaitKind::Predicate, std::move(token), timeout, 0, negated);
}

} // namespace eng
