#pragma once
/// Internal: one suspended await of a task, shared by the scheduler and whatever completes that await.
#include "engine/base/Cancellation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace eng {

class TaskScheduler;

namespace detail {

struct PromiseBase;

enum class WaitKind : uint8_t { External, NextFrame, EndOfFrame, ScaledDelay, RealDelay, Predicate };
enum class WaitOutcome : uint8_t { Pending, Done, Canceled, TimedOut, Failed, Stopped, Abandoned };

/// What an await waits for. The scheduler tests the frame kinds itself; External ones are completed from
/// outside.
struct WaitRequest {
    WaitKind kind = WaitKind::External;
    CancellationToken token;
    /// Real seconds (monotonic); negative for none.
    double timeout = -1;
    double seconds = 0;
    std::function<bool()> predicate;
};

class Waiter : public std::enable_shared_from_this<Waiter> {
public:
    std::coroutine_handle<> handle;
    /// The awaiting task's promise; null for a coroutine of another kind.
    PromiseBase* promise = nullptr;
    TaskScheduler* scheduler = nullptr;
    /// Creation order of the awaiting task: the tie-break among awaits ready together.
    uint64_t order = 0;
    /// Frame the await began in; frame waits are tested from the next frame on.
    uint64_t frame = 0;
    WaitKind kind = WaitKind::External;
    WaitOutcome outcome = WaitOutcome::Pending;
    double seconds = 0;
    double elapsed = 0;
    double deadline = 0;
    double timeoutAt = -1;
    std::function<bool()> predicate;
    std::exception_ptr error;
    CancellationRegistration cancelRegistration;

    bool IsPending() const { return outcome == WaitOutcome::Pending; }
    /// Main thread. Records the outcome (the first one wins) and queues the awaiting coroutine for the
    /// scheduler.
    void Complete(WaitOutcome result, std::exception_ptr failure = nullptr);
    /// Records the outcome without queueing; false if it already had one.
    bool Resolve(WaitOutcome result, std::exception_ptr failure = nullptr);
    /// The awaiting coroutine is gone (or has moved on): nothing may resume it through this waiter.
    void Abandon();
    /// Throws the outcome into the resumed coroutine: canceled, timed out or failed.
    void ThrowIfFailed() const;
};

/// Prepares `waiter` for a coroutine about to suspend. False means it must go on at once: the waiter then
/// holds the outcome (no scheduler, or the token is already cancelled).
bool Suspend(std::shared_ptr<Waiter>& waiter, std::coroutine_handle<> handle, PromiseBase* promise,
             WaitRequest request);

/// Creation numbers of tasks, increasing.
uint64_t NextTaskOrder();

template <class P> PromiseBase* PromiseOf(std::coroutine_handle<P> handle) {
    if constexpr (std::is_base_of_v<PromiseBase, P>)
        return &handle.promise();
    else
        return nullptr;
}

} // namespace detail
} // namespace eng
