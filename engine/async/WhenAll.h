#pragma once
/// Combinators: wait for all of several tasks, or for the first of them.
#include "engine/async/Task.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace eng {
namespace detail {

using StateList = std::vector<std::shared_ptr<TaskStateBase>>;

Task<void> WhenAllStates(StateList states);
Task<size_t> WhenAnyStates(StateList states);

template <class T> StateList StatesOf(const std::vector<Task<T>>& tasks) {
    StateList states;
    states.reserve(tasks.size());
    for (const Task<T>& t : tasks)
        states.push_back(TaskAccess::State(t));
    return states;
}

template <class T> Task<std::vector<T>> CollectAll(std::vector<Task<T>> tasks) {
    co_await WhenAllStates(StatesOf(tasks));
    std::vector<T> values;
    values.reserve(tasks.size());
    for (const Task<T>& t : tasks) {
        auto& value = *TaskAccess::State(t)->value;
        if constexpr (std::is_copy_constructible_v<T>)
            values.push_back(value);
        else
            values.push_back(std::move(value));
    }
    co_return values;
}

} // namespace detail

// The tasks passed keep running on their own; the combinators only watch them. An empty (invalid) task among
// them fails the combined task with std::invalid_argument.

/// Finishes once every task has finished (not at the first failure). Then it fails with the first failure in
/// argument order, else is canceled if any was, else succeeds.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return detail::WhenAllStates(detail::StatesOf(tasks));
}
/// As above, giving the values in argument order.
template <class T> Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return detail::CollectAll(std::move(tasks));
}
/// Any mix of task types; values are dropped.
template <class... Ts> Task<void> WhenAll(const Task<Ts>&... tasks) {
    return detail::WhenAllStates({detail::TaskAccess::State(tasks)...});
}

/// Finishes when the first task finishes, giving its index; fails or is canceled as that task did. The others
/// run on. No tasks: fails with std::invalid_argument.
inline Task<size_t> WhenAny(std::vector<Task<void>> tasks) {
    return detail::WhenAnyStates(detail::StatesOf(tasks));
}
template <class... Ts> Task<size_t> WhenAny(const Task<Ts>&... tasks) {
    return detail::WhenAnyStates({detail::TaskAccess::State(tasks)...});
}

} // namespace eng
