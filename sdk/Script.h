#pragma once
/// Test scripting shared by the stand-ins: queued outcomes for the next calls and a one-shot throw.
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace sdk {

/// What a stand-in throws from a call when a test armed its throw switch.
class ScriptedFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Once armed, the next checked call throws ScriptedFailure instead of acting; then it is disarmed.
class ThrowSwitch {
public:
    void Arm(std::string message = "scripted failure") {
        _armed = true;
        _message = std::move(message);
    }
    bool Armed() const { return _armed; }
    void Check(std::string_view call) {
        if (!_armed) return;
        _armed = false;
        throw ScriptedFailure(_message + " (" + std::string(call) + ")");
    }

private:
    bool _armed = false;
    std::string _message;
};

/// Outcomes a test queued for the next calls, taken first in first out; the fallback once the queue is empty.
template <class T> class OutcomeQueue {
public:
    explicit OutcomeQueue(T fallback = T{}) : _fallback(std::move(fallback)) {}

    void Push(T outcome) { _queue.push_back(std::move(outcome)); }
    /// What calls get when nothing is queued.
    void SetFallback(T outcome) { _fallback = std::move(outcome); }
    const T& Fallback() const { return _fallback; }
    T Take() {
        if (_queue.empty()) return _fallback;
        T next = std::move(_queue.front());
        _queue.pop_front();
        return next;
    }
    size_t Size() const { return _queue.size(); }
    void Clear() { _queue.clear(); }

private:
    std::deque<T> _queue;
    T _fallback;
};

} // namespace sdk
