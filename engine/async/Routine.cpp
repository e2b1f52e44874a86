#include "engine/async/Routine.h"

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Component.h"

namespace eng {
namespace {

struct Entry {
    /// Linked to the owner's disable token, so disabling stops the routine too.
    CancellationSource stop;
    const Component* owner = nullptr;
};

struct Registry {
    uint64_t nextId = 0;
    std::unordered_map<uint64_t, Entry> running;
};

Registry& R() {
    static Registry registry;
    return registry;
}

/// Awaits the routine so its end is seen: the entry goes, a failure is logged, a stop is not.
Task<> Watch(Task<> routine, uint64_t id, std::string name) {
    try {
        co_await std::move(routine);
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Log::ErrorF("[Routine] {} failed: {}", name, e.what());
    } catch (...) {
        Log::ErrorF("[Routine] {} failed", name);
    }
    R().running.erase(id);
}

} // namespace

bool Routine::IsRunning() const {
    auto it = R().running.find(_id);
    return it != R().running.end() && !it->second.stop.IsCancellationRequested();
}

void Routine::Stop() const {
    auto it = R().running.find(_id);
    if (it != R().running.end()) it->second.stop.Cancel();
}

Routine StartRoutine(Component& owner, Task<> routine, std::string name) {
    CancellationToken ownerToken = owner.DisableToken();
    if (ownerToken.IsCancellationRequested()) {
        Log::WarningF("[Routine] {} not started: '{}' is not active and enabled", name, owner.GetName());
        routine.StopOn(ownerToken);
        return {};
    }
    if (routine.IsDone()) {
        // Ended before its first wait: nothing to own, but a failure is still reported.
        routine.Forget(name);
        return {};
    }
    uint64_t id = ++R().nextId;
    Entry& entry = R().running[id];
    entry.stop = CancellationSource::CreateLinked({ownerToken});
    entry.owner = &owner;
    routine.StopOn(entry.stop.Token());
    Watch(std::move(routine), id, name).Forget(name);
    return Routine(id);
}

void StopAllRoutines(Component& owner) {
    for (auto& [id, entry] : R().running)
        if (entry.owner == &owner) entry.stop.Cancel();
}

} // namespace eng
