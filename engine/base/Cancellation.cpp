/*
 * Runs registered callbacks once when a source is cancelled, be it directly, through a parent or
 * by a timer. A source and its tokens share one CancellationState, which holds the flag and the
 * callback list; registrations, links and timers refer to it weakly, so they never keep it alive.
 * Timers sit in one process-wide list that does nothing by itself: PollTimers has to be called
 * regularly for them to fire. Callbacks run with no lock of this code held, so they can register,
 * remove or cancel in turn.
 */
#include "engine/base/Cancellation.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {
namespace detail {

class CancellationState {
public:
    bool IsCanceled() const { return _canceled.load(std::memory_order_acquire); }

    /// Stores the callback and returns its id, or 0 when already cancelled (the caller then runs it).
    uint64_t Add(std::function<void()>& callback) {
        // The flag is tested under the same mutex that Cancel holds while setting it, so a
        // callback is either queued in time to be run or refused with 0, never lost. On refusal it
        // is not moved from, and Register can still run it.
        std::lock_guard lock(_mutex);
        if (IsCanceled()) return 0;
        uint64_t id = _nextId++;
        _callbacks.emplace_back(id, std::move(callback));
        return id;
    }

    // An id that is still queued is erased and never runs. One that is not queued has either
    // finished, which leaves nothing to do, or is running, and then another thread waits until
    // Cancel clears _runningId. A thread waiting here must hold no lock that the callback needs.
    void Remove(uint64_t id) {
        std::unique_lock lock(_mutex);
        auto it =
            std::find_if(_callbacks.begin(), _callbacks.end(), [id](const auto& c) { return c.first == id; });
        if (it != _callbacks.end()) {
            _callbacks.erase(it);
            return;
        }
        // A callback removing itself (or being removed on its own thread) must not wait for itself.
        if (_runningId == id && _runningThread != std::this_thread::get_id())
            _finished.wait(lock, [&] { return _runningId != id; });
    }

    void Cancel() {
        std::unique_lock lock(_mutex);
        if (IsCanceled()) return;
        // Set before the list is drained, so that Add refuses newcomers and a nested or second
        // Cancel returns at once, even while callbacks are still running.
        _canceled.store(true, std::memory_order_release);
        // One at a time, so a callback can still remove ones that have not run yet.
        while (!_callbacks.empty()) {
            auto [id, callback] = std::move(_callbacks.front());
            _callbacks.erase(_callbacks.begin());
            // Recorded before unlocking, so a Remove on another thread that no longer finds the
            // callback in the list sees that it is running and waits.
            _runningId = id;
            _runningThread = std::this_thread::get_id();
            lock.unlock();
            RunCallback(callback);
            lock.lock();
            _runningId = 0;
            _finished.notify_all();
        }
    }

    static void RunCallback(std::function<void()>& callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::ErrorF("Cancellation callback failed: {}", e.what());
        } catch (...) {
            Log::Error("Cancellation callback failed: unknown exception");
        }
    }

private:
    std::mutex _mutex;
    std::condition_variable _finished;
    std::atomic<bool> _canceled{false};
    std::vector<std::pair<uint64_t, std::function<void()>>> _callbacks;
    uint64_t _nextId = 1;
    uint64_t _runningId = 0;
    std::thread::id _runningThread;
};

} // namespace detail

namespace {

struct CancelTimer {
    double deadline;
    // Only compared, never dereferenced; the object itself is reached by locking state.
    const detail::CancellationState* key;
    std::weak_ptr<detail::CancellationState> state;
};

struct TimerList {
    std::mutex mutex;
    std::vector<CancelTimer> timers;
};

TimerList& Timers() {
    static TimerList list;
    return list;
}

void RemoveTimer(const detail::CancellationState* key) {
    TimerList& t = Timers();
    std::lock_guard lock(t.mutex);
    std::erase_if(t.timers, [key](const CancelTimer& c) { return c.key == key; });
}

} // namespace

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (_id == 0) return;
    if (auto state = _state.lock()) state->Remove(_id);
    _state.reset();
    _id = 0;
}

bool CancellationToken::IsCancellationRequested() const {
    return _state && _state->IsCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state || !callback) return {};
    uint64_t id = _state->Add(callback);
    if (id == 0) {
        detail::CancellationState::RunCallback(callback);
        return {};
    }
    return CancellationRegistration(_state, id);
}

CancellationSource::CancellationSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationSource::~CancellationSource() {
    Release();
}

CancellationSource::CancellationSource(CancellationSource&& other) noexcept
    : _state(std::move(other._state)), _links(std::move(other._links)) {}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept {
    if (this != &other) {
        Release();
        _state = std::move(other._state);
        _links = std::move(other._links);
    }
    return *this;
}

void CancellationSource::Release() {
    _links.clear();
    // Tokens may keep the state alive after the source is gone, so the timer must be removed here
    // or it would still cancel them.
    if (_state) RemoveTimer(_state.get());
    _state.reset();
}

CancellationSource CancellationSource::CreateLinked(std::initializer_list<CancellationToken> parents) {
    return CreateLinked(std::vector<CancellationToken>(parents));
}

CancellationSource CancellationSource::CreateLinked(const std::vector<CancellationToken>& parents) {
    CancellationSource source;
    // The callback holds the new source's state weakly, so a long-lived parent does not keep it
    // alive. It captures the state and not the source, so returning or moving the source leaves
    // the link working.
    std::weak_ptr<detail::CancellationState> weak = source._state;
    for (const CancellationToken& parent : parents) {
        if (!parent.CanBeCanceled()) continue;
        source._links.push_back(parent.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        }));
        // A parent that was already cancelled has run the lambda inside Register, so further links
        // would have nothing left to do.
        if (source.IsCancellationRequested()) break;
    }
    return source;
}

bool CancellationSource::IsCancellationRequested() const {
    return _state && _state->IsCanceled();
}

void CancellationSource::Cancel() {
    if (!_state) return;
    RemoveTimer(_state.get());
    _state->Cancel();
}

void CancellationSource::CancelAfter(double seconds) {
    if (!_state || _state->IsCanceled()) return;
    if (seconds <= 0) {
        Cancel();
        return;
    }
    double deadline = MonotonicClock::NowSeconds() + seconds;
    TimerList& t = Timers();
    std::lock_guard lock(t.mutex);
    auto it = std::find_if(t.timers.begin(), t.timers.end(),
                           [&](const CancelTimer& c) { return c.key == _state.get(); });
    if (it != t.timers.end())
        it->deadline = deadline;
    else
        t.timers.push_back({deadline, _state.get(), _state});
}

void CancellationSource::PollTimers() {
    double now = MonotonicClock::NowSeconds();
    // Due timers are copied out and cancelled after the lock is released, because their callbacks
    // may call Cancel or CancelAfter, which take the same mutex.
    std::vector<CancelTimer> due;
    {
        TimerList& t = Timers();
        std::lock_guard lock(t.mutex);
        for (const CancelTimer& c : t.timers)
            if (c.deadline <= now) due.push_back(c);
        std::erase_if(t.timers,
                      [now](const CancelTimer& c) { return c.deadline <= now || c.state.expired(); });
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const CancelTimer& a, const CancelTimer& b) { return a.deadline < b.deadline; });
    for (CancelTimer& c : due)
        if (auto state = c.state.lock()) state->Cancel();
}

} // namespace eng
