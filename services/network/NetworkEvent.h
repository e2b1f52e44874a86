#pragma once
/// The reachability checker's events: status changes, tracking failures, check successes and failures.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

/// A list of callbacks, each added under an identity. Adding and removing are safe from any thread and
/// replace the list as a whole, so a raise runs the callbacks of the moment it started, without holding a
/// lock. The same identity added twice runs twice; removing takes away its latest entry.
template <class... A> class NetworkEventList {
public:
    using Callback = std::function<void(A...)>;

    void Add(const void* id, Callback callback) {
        std::lock_guard lock(_mutex);
        auto next = std::make_shared<Entries>(*_entries);
        next->emplace_back(id, std::move(callback));
        _entries = std::move(next);
    }
    void Remove(const void* id) {
        std::lock_guard lock(_mutex);
        for (auto it = _entries->rbegin(); it != _entries->rend(); ++it) {
            if (it->first != id) continue;
            auto next = std::make_shared<Entries>(*_entries);
            next->erase(next->begin() + (std::distance(it, _entries->rend()) - 1));
            _entries = std::move(next);
            return;
        }
    }
    size_t Count() const { return Snapshot()->size(); }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries = std::make_shared<Entries>();
    }

    /// A throwing callback is logged; the others still run.
    void Raise(A... args) const {
        for (const auto& entry : *Snapshot()) {
            try {
                entry.second(args...);
            } catch (const std::exception& e) {
                eng::Log::ErrorF("[NetworkEvent] a callback threw: {}", e.what());
            } catch (...) {
                eng::Log::Error("[NetworkEvent] a callback threw");
            }
        }
    }

private:
    using Entries = std::vector<std::pair<const void*, Callback>>;
    std::shared_ptr<const Entries> Snapshot() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    mutable std::mutex _mutex;
    std::shared_ptr<const Entries> _entries = std::make_shared<Entries>();
};

class NetworkEvent {
public:
    /// The connection status changed (the new status).
    static inline NetworkEventList<bool> OnConnectionStatusChanged;
    /// The tracking loop ended on a failure.
    static inline NetworkEventList<std::exception_ptr> OnNetworkError;
    /// A check or connect loop succeeded.
    static inline NetworkEventList<> OnConnectionSuccess;
    /// A check or connect loop failed.
    static inline NetworkEventList<> OnConnectionFailed;

    static void RaiseConnectionStatusChanged(bool isConnected) {
        OnConnectionStatusChanged.Raise(isConnected);
    }
    static void RaiseNetworkError(std::exception_ptr failure) { OnNetworkError.Raise(failure); }
    static void RaiseConnectionSuccess() { OnConnectionSuccess.Raise(); }
    static void RaiseConnectionFailed() { OnConnectionFailed.Raise(); }

    /// Removes every callback.
    static void ResetForTests() {
        OnConnectionStatusChanged.Clear();
        OnNetworkError.Clear();
        OnConnectionSuccess.Clear();
        OnConnectionFailed.Clear();
    }
};
