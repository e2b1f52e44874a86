/*
 * Pools tweens in numbered slots and steps the top-level ones once per frame. Create takes a slot
 * and appends it to the step list; Step and the kill and complete calls walk that list by index
 * inside a Scope, since the tween code they run may create or kill tweens. Dead and nested entries
 * stay listed until the outermost Scope closes with the dirty flag set; Purge then compacts the
 * list and returns killed trees to the free list. Resolve turns a manager id, slot and generation
 * back into a live tween, or null.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Redraw.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
TweenManager* g_current = nullptr;
uint32_t g_nextManagerId = 1;
} // namespace

TweenManager::TweenManager(size_t capacity) : _id(g_nextManagerId++) {
    if (g_current) Log::Warning("[Tween] a second tween manager replaces the current one");
    g_current = this;
    _tweens.reserve(capacity);
    _free.reserve(capacity);
    _roots.reserve(capacity);
    for (size_t i = 0; i < capacity; ++i) {
        _tweens.push_back(std::make_unique<Tween>(*this, uint32_t(i)));
        _free.push_back(uint32_t(capacity - 1 - i)); // lowest slots first
    }
}

TweenManager::~TweenManager() {
    // The handler holds a raw pointer to this manager, so it has to go before the manager does.
    // The comparison skips the call when that engine is no longer the current one.
    if (_engine && Engine::Current() == _engine) _engine->RemovePhaseHandler(_phaseHandler);
    // A later manager may have taken over as current and must keep that place.
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<TweenManager> TweenManager::Install(Engine& engine, size_t capacity) {
    auto manager = std::make_unique<TweenManager>(capacity);
    TweenManager* raw = manager.get();
    raw->_engine = &engine;
    raw->_phaseHandler = engine.AddPhaseHandler(
        FramePhase::Tweens, [raw] { raw->Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    return manager;
}

TweenManager* TweenManager::Current() {
    return g_current;
}

Tween* TweenManager::Create(Tween::Kind kind) {
    uint32_t slot;
    // While purging, slots just released may still be listed in the step list: take a fresh one then.
    if (_free.empty() || _purging) {
        slot = uint32_t(_tweens.size());
        // Each tween is its own allocation, so pointers to existing tweens stay valid when this
        // vector grows.
        _tweens.push_back(std::make_unique<Tween>(*this, slot));
        // Releasing every slot must never grow the free list during a step.
        _free.reserve(_tweens.capacity());
    } else {
        slot = _free.back();
        _free.pop_back();
    }
    Tween* t = _tweens[slot].get();
    t->Reset(kind);
    _roots.push_back(slot);
    return t;
}

Tween* TweenManager::Resolve(uint32_t manager, uint32_t slot, uint32_t generation) const {
    if (manager != _id || slot >= _tweens.size()) return nullptr;
    Tween* t = _tweens[slot].get();
    // The generation tells apart successive uses of one slot. A killed tween is already refused
    // here, before Purge releases it.
    return t->Generation() == generation && !t->IsKilled() ? t : nullptr;
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    Scope scope(*this);
    // The count is fixed first, so tweens appended by callbacks are left for the next step.
    // Indexes survive a reallocation of the list, and the open Scope keeps entries from moving.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = _tweens[_roots[i]].get();
        // Repeating tweens are idle motion (hints, pulses): drawn at the ambient rate, not every frame.
        if (t->Loops() != 1) {
            Redraw::AmbientScope ambient;
            t->StepRoot(deltaTime, unscaledDeltaTime);
        } else {
            t->StepRoot(deltaTime, unscaledDeltaTime);
        }
    }
}

template <class Match> int TweenManager::ForEachMatch(Match match, bool complete, bool kill) {
    Scope scope(*this);
    int touched = 0;
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = _tweens[_roots[i]].get();
        if (t->IsKilled() || t->Parent() || !match(*t)) continue;
        ++touched;
        if (complete) t->Complete();
        // With both flags set the tween completes first; the open Scope keeps its slot from being
        // released in between.
        if (kill) t->Kill();
    }
    return touched;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    return ForEachMatch([&](const Tween& t) { return t.MatchesTarget(target); }, complete, true);
}
int TweenManager::KillById(std::string_view id, bool complete) {
    return ForEachMatch([&](const Tween& t) { return t.MatchesId(id); }, complete, true);
}
int TweenManager::KillById(int64_t id, bool complete) {
    return ForEachMatch([&](const Tween& t) { return t.MatchesId(id); }, complete, true);
}
int TweenManager::CompleteByTarget(const void* target) {
    return ForEachMatch([&](const Tween& t) { return t.MatchesTarget(target); }, true, false);
}
int TweenManager::CompleteById(std::string_view id) {
    return ForEachMatch([&](const Tween& t) { return t.MatchesId(id); }, true, false);
}
int TweenManager::CompleteById(int64_t id) {
    return ForEachMatch([&](const Tween& t) { return t.MatchesId(id); }, true, false);
}
int TweenManager::KillAll(bool complete) {
    return ForEachMatch([](const Tween&) { return true; }, complete, true);
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t slot : _roots) {
        const Tween* t = _tweens[slot].get();
        // The list can still hold entries killed or nested since the last purge, so its size alone
        // would count too many.
        if (!t->IsKilled() && !t->Parent()) ++n;
    }
    return n;
}

void TweenManager::ReleaseTree(Tween* tween) {
    // Children are released first, while the timeline that lists them is still untouched.
    if (tween->GetKind() == Tween::Kind::Sequence)
        for (const auto& e : tween->Timeline().Entries())
            if (e.tween) ReleaseTree(e.tween);
    const uint32_t slot = tween->Slot();
    tween->Release();
    _free.push_back(slot);
}

void TweenManager::Purge() {
    // Releasing drops callbacks, whose captures may run game code: keep the depth up meanwhile.
    ++_depth;
    _purging = true;
    // Cleared before the walk, so a kill made by code that runs during a release marks the list
    // again for a later purge.
    _dirty = false;
    size_t kept = 0;
    // The size is read anew on each pass: tweens created during a release are appended to the
    // list, and the resize below would drop them if the loop did not reach them.
    for (size_t i = 0; i < _roots.size(); ++i) {
        Tween* t = _tweens[_roots[i]].get();
        // Children leave the list when nested and go back to the pool with their top-level sequence.
        if (t->IsReleased() || t->Parent()) continue;
        if (t->IsKilled()) {
            ReleaseTree(t);
            continue;
        }
        // Compacts in place and keeps creation order: slots 4, 7, 9 with 7 killed become 4, 9.
        _roots[kept++] = _roots[i];
    }
    _roots.resize(kept);
    _purging = false;
    --_depth;
}

} // namespace eng
