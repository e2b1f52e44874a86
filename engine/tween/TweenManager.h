#pragma once
/// Owns, pools and steps every tween of one engine; kills or completes them by target or id.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

class Engine;

class TweenManager {
public:
    static constexpr size_t DEFAULT_CAPACITY = 256;

    /// Becomes Current(). `capacity` tweens are allocated up front; more are added as needed and then reused.
    explicit TweenManager(size_t capacity = DEFAULT_CAPACITY);
    /// Unhooks from the engine (if it still runs) and drops every tween without callbacks.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Creates the engine's manager and steps it in FramePhase::Tweens with the frame's scaled and unscaled
    /// deltas. Whoever boots the engine keeps it, and drops it before the engine.
    static std::unique_ptr<TweenManager> Install(Engine& engine, size_t capacity = DEFAULT_CAPACITY);
    /// The manager builders use; null before one exists.
    static TweenManager* Current();

    /// Advances every playing top-level tween. Tweens created during the step first move in the next one.
    void Step(float deltaTime, float unscaledDeltaTime);

    // By target or id: top-level tweens and sequences only (children go with their sequence). Each returns
    // how many it touched. `complete` completes before killing.
    int KillByTarget(const void* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillById(int64_t id, bool complete = false);
    int CompleteByTarget(const void* target);
    int CompleteById(std::string_view id);
    int CompleteById(int64_t id);
    int KillAll(bool complete = false);
    /// Live top-level tweens and sequences.
    int ActiveCount() const;

    // Used by builders and handles.
    Tween* Create(Tween::Kind kind);
    Tween* Resolve(uint32_t manager, uint32_t slot, uint32_t generation) const;
    uint32_t Id() const { return _id; }
    /// Something was killed or nested: the next safe point compacts the step list.
    void MarkDirty() { _dirty = true; }

    /// Held around every call that may run tween code: slots are reused only once no tween code is on the
    /// stack.
    class Scope {
    public:
        explicit Scope(TweenManager& manager) : _manager(manager) { ++_manager._depth; }
        ~Scope() {
            if (--_manager._depth == 0 && _manager._dirty) _manager.Purge();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TweenManager& _manager;
    };

private:
    template <class Match> int ForEachMatch(Match match, bool complete, bool kill);
    void Purge();
    void ReleaseTree(Tween* tween);

    std::vector<std::unique_ptr<Tween>> _tweens; // by slot
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _roots; // top-level tweens in creation order
    uint32_t _id;
    int _depth = 0;
    bool _dirty = false;
    bool _purging = false;
    Engine* _engine = nullptr;
    int _phaseHandler = 0;
};

} // namespace eng
