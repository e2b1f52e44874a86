/*
 * Keeps a process-wide list that pairs a weakly held owner with its current cancellation source. A
 * delayed action takes its token through the same look-up as other callers, so starting one
 * cancels whatever the owner had waiting. Nothing here locks the list.
 */
#include "uimodule/utility/AsyncUtility.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace uimodule {
namespace {

struct Entry {
    eng::WeakRef<eng::Component> owner;
    eng::CancellationSource source;
};

/// Held weakly: an entry whose owner has gone is dropped at the next look-up.
std::vector<Entry>& TokenSources() {
    static std::vector<Entry> sources;
    return sources;
}

void DropDeadOwners() {
    auto& sources = TokenSources();
    std::erase_if(sources, [](const Entry& e) { return !e.owner.IsAlive(); });
}

Entry* Find(eng::Component* owner) {
    for (Entry& e : TokenSources())
        if (e.owner.Get() == owner) return &e;
    return nullptr;
}

bool Usable(eng::Component* owner) {
    return owner && !owner->IsBeingDestroyed();
}

} // namespace

eng::CancellationToken AsyncUtility::GetLinkedToken(eng::Component* owner) {
    if (!Usable(owner)) throw std::invalid_argument("owner");
    DropDeadOwners();
    if (Entry* e = Find(owner)) {
        // The old source is cancelled before it is replaced, so work holding its token is told to
        // stop; the new work needs a fresh source because the old token stays cancelled.
        e->source.Cancel();
        e->source = eng::CancellationSource();
        return e->source.Token();
    }
    TokenSources().push_back(Entry{eng::WeakRef<eng::Component>(owner), eng::CancellationSource()});
    return TokenSources().back().source.Token();
}

void AsyncUtility::CancelAndCleanup(eng::Component* owner) {
    if (!Usable(owner)) return;
    auto& sources = TokenSources();
    for (auto it = sources.begin(); it != sources.end(); ++it)
        if (it->owner.Get() == owner) {
            it->source.Cancel();
            // The erase invalidates the iterator, so the loop must end here; an owner has at most
            // one entry.
            sources.erase(it);
            return;
        }
}

eng::Task<> AsyncUtility::DelayedAction(eng::Component* owner, float seconds, std::function<void()> action) {
    const eng::CancellationToken token = GetLinkedToken(owner);
    // The weak reference and the name are taken before the wait, because the owner may be
    // destroyed during it and the raw pointer must not be used afterwards.
    const eng::WeakRef<eng::Component> weak(owner);
    const std::string name = owner->GetGameObject() ? owner->GetGameObject()->GetName() : std::string();
    try {
        co_await eng::Delay(seconds, token);
    } catch (const eng::OperationCanceledException&) {
        eng::Log::Info("Delayed action for " + name + " was cancelled");
        co_return;
    }
    eng::Component* live = weak.Get();
    if (live && !live->IsBeingDestroyed() && live->GetGameObject()->ActiveInHierarchy() && action) action();
}

int AsyncUtility::SourceCount() {
    DropDeadOwners();
    return int(TokenSources().size());
}

} // namespace uimodule
