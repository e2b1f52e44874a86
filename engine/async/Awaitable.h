#pragma once
/// Lets other modules (tweens) offer their operations to co_await: they complete a CompletionSource.
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"

#include <functional>
#include <utility>

namespace eng {

/// The module completes `source` when its operation ends (a tween: true when completed, false when killed). A
/// cancelled `token`, while the source is unset, first runs `onCancel` (the tween is killed without
/// completing) and then cancels the source, so the await ends with OperationCanceledException; an already
/// cancelled token does this in the constructor. The token's hold ends with this object. Main thread only.
/// Move-only.
template <class T = void> class Awaitable {
public:
    explicit Awaitable(CompletionSource<T> source, CancellationToken token = {},
                       std::function<void()> onCancel = {})
        : _task(source.GetTask()) {
        if (!token.CanBeCanceled()) return;
        _registration = token.Register([source, onCancel = std::move(onCancel)]() mutable {
            if (source.IsCompleted()) return;
            if (onCancel) onCancel();
            source.TrySetCanceled();
        });
    }

    auto operator co_await() && { return std::move(_task).operator co_await(); }

    /// A task that owns this awaitable (for WhenAll, WhenAny or Forget).
    Task<T> AsTask() && { return Own(std::move(*this)); }

private:
    static Task<T> Own(Awaitable self) {
        if constexpr (std::is_void_v<T>)
            co_await std::move(self);
        else
            co_return co_await std::move(self);
    }

    Task<T> _task;
    CancellationRegistration _registration;
};

} // namespace eng
