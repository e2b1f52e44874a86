#pragma once
/// Cooperative cancellation: sources that cancel, tokens that observe, and callbacks registered on tokens.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace eng {

/// Thrown inside a task when an await it made was cancelled; a task may catch it or let it end the task.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "operation canceled"; }
};

namespace detail {
class CancellationState;
}

/// Keeps a callback registered on a token; destroying or disposing it removes the callback.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    ~CancellationRegistration() { Dispose(); }
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

    /// After this returns the callback will not start; if it is running on another thread, this waits for it.
    void Dispose();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : _state(std::move(state)), _id(id) {}
    std::weak_ptr<detail::CancellationState> _state;
    uint64_t _id = 0;
};

/// Observes one source. A default token is never cancelled. Copies are cheap; any thread may read it.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    /// False for the default token: nothing can ever cancel it.
    bool CanBeCanceled() const { return _state != nullptr; }

    /// Runs `callback` synchronously inside the cancelling call, in registration order; at once (and returns
    /// an empty registration) if the token is already cancelled. A throwing callback is logged; the others
    /// still run.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

/// Cancels its tokens once. Move-only; destroying it (or moving over it) unlinks it from its parents and
/// stops its timer, while tokens already handed out stay valid (and stay uncancelled unless cancelled
/// before).
class CancellationSource {
public:
    CancellationSource();
    ~CancellationSource();
    CancellationSource(CancellationSource&& other) noexcept;
    CancellationSource& operator=(CancellationSource&& other) noexcept;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;

    /// A source that is also cancelled when any of `parents` is (at once if one already is).
    static CancellationSource CreateLinked(std::initializer_list<CancellationToken> parents);
    static CancellationSource CreateLinked(const std::vector<CancellationToken>& parents);

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const;

    /// Cancels and runs the registered callbacks on the calling thread; later calls do nothing.
    void Cancel();
    /// Cancels once `seconds` of monotonic time have passed (at once when <= 0); a later call restarts the
    /// timer. Timers fire when PollTimers runs: the task scheduler polls them at the start of every Tick.
    void CancelAfter(double seconds);

    /// Cancels every source whose CancelAfter deadline has passed, earliest deadline first.
    static void PollTimers();

private:
    void Release();
    std::shared_ptr<detail::CancellationState> _state;
    std::vector<CancellationRegistration> _links;
};

} // namespace eng
