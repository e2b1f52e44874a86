#pragma once
/// A task finished by hand: other code sets its result, failure or cancellation once.
#include "engine/async/Task.h"

#include <exception>
#include <memory>
#include <type_traits>

namespace eng {

/// Copies share one task. Main thread only (other threads post to the main-thread queue first). Setting it
/// makes the awaiting tasks ready; the scheduler resumes them later, never inside the Try* call.
template <class T = void> class CompletionSource {
public:
    CompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}

    /// Every call gives a handle to the same task.
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsCompleted() const { return _state->IsDone(); }

    /// Each Try* sets the outcome if none was set yet and returns false otherwise.
    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(std::type_identity_t<U> value) {
        if (_state->IsDone()) return false;
        _state->value.emplace(std::move(value));
        return _state->Finish(TaskStatus::Succeeded);
    }
    bool TrySetResult() requires std::is_void_v<T> { return _state->Finish(TaskStatus::Succeeded); }
    /// An OperationCanceledException makes the task canceled, anything else failed.
    bool TrySetException(std::exception_ptr failure) {
        if (!failure) return false;
        return _state->FinishWith(std::move(failure));
    }
    bool TrySetCanceled() {
        return _state->Finish(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

} // namespace eng
