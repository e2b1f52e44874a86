#pragma once
/// One pooled tween or sequence (timing, loops, callbacks, control); game code reaches it through a
/// TweenHandle.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceTimeline.h"
#include "engine/tween/TweenTrack.h"

namespace eng {

enum class LoopType : uint8_t {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // each loop continues from where the last ended
};

/// What ends a tween linked to an object.
enum class LinkBehaviour : uint8_t { KillOnDestroy, KillOnDisable };

enum class TweenCallback : uint8_t { Start, Update, StepComplete, Complete, Kill, Count };

class TweenManager;

class Tween {
public:
    enum class Kind : uint8_t { Tweener, Sequence };

    /// Positions this close to a loop's end count as reaching it (frame deltas arrive in float precision).
    static constexpr double EPSILON = 1e-5;

    Tween(TweenManager& manager, uint32_t slot) : _manager(&manager), _slot(slot) {}
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Kind GetKind() const { return _kind; }
    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }
    TweenManager& Manager() const { return *_manager; }
    /// The sequence this tween was added to, if any.
    Tween* Parent() const { return _parent; }
    TweenTrack& Track() { return _track; }
    SequenceTimeline& Timeline() { return _timeline; }

    bool IsKilled() const { return _killed; }
    /// Back in the pool (after Release, until the next Reset).
    bool IsReleased() const { return _released; }
    bool IsPlaying() const;
    bool IsComplete() const { return _complete; }
    bool HasStarted() const { return _started; }
    /// Delay plus every loop: the room it takes in a sequence.
    double Span() const;

    // Settings (the handle forwards them).
    void SetDuration(double seconds);
    void SetDelay(float seconds);
    void SetEase(Ease ease, float overshootOrAmplitude, float period);
    void SetEaseCurve(EaseCurve curve);
    void SetLoops(int loops, LoopType type);
    /// Cycles it plays (-1: endless).
    int Loops() const { return _loops; }
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
    void SetId(int64_t id);
    void SetId(std::string id);
    void SetTarget(const void* target);
    void SetTarget(const Object* target);
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    void SetLink(const Object* object, LinkBehaviour behaviour);
    void SetCallback(TweenCallback which, std::function<void()> callback);
    /// Called once when the tween completes (true) or is killed first (false).
    uint64_t AddEndListener(std::function<void(bool completed)> listener);
    void RemoveEndListener(uint64_t id);

    bool MatchesTarget(const void* target) const { return target && _target == target; }
    bool MatchesId(int64_t id) const { return _idKind == IdKind::Int && _intId == id; }
    bool MatchesId(std::string_view id) const { return _idKind == IdKind::String && _stringId == id; }

    // Control; nested tweens are driven by their sequence and ignore these (with a warning).
    void Play();
    void Pause();
    void Restart();
    /// Jumps to the end values and fires the completion callbacks; endless tweens ignore it.
    void Complete();
    /// Fires OnKill and leaves the target where it is.
    void Kill();

    // Driven by the manager and by parent sequences.
    void Reset(Kind kind);
    /// Drops callbacks and values so the slot can be reused; moves the generation on.
    void Release();
    void StepRoot(double scaledDelta, double unscaledDelta);
    /// Moves to `local` seconds after its insertion point in the parent (delay included).
    bool GotoInParent(double local, bool forward);
    /// Back to the start values (when started) without callbacks.
    void Rewind();
    /// Becomes a child of `parent`; an endless child plays one loop.
    void AttachTo(Tween* parent);
    bool IsCurrent(uint32_t op) const { return !_killed && _op == op; }
    /// Runs a sequence's timed callback; false when the run ended this pass.
    bool FireTimelineCallback(std::function<void()>& callback, uint32_t op);

private:
    enum class IdKind : uint8_t { None, Int, String };
    struct EndListener {
        uint64_t id;
        std::function<void(bool)> fn;
    };

    double FullDuration() const;
    int LoopAt(double position) const;
    bool Goto(double position);
    /// Applies loop `loop` at `progress` (0..1), which is `local` seconds into it.
    bool ApplyAt(int loop, double progress, double local, uint32_t op);
    double Eased(double t) const;
    bool Fire(TweenCallback which, uint32_t op);
    void KillNow();
    void NotifyEnd(bool completed);
    bool LinkOrTargetDead() const;
    bool WarnIfNested(const char* what) const;

    TweenManager* _manager;
    uint32_t _slot;
    uint32_t _generation = 1;
    uint32_t _op = 0; // moves on with every run and control call, so callers notice re-entrant changes
    Kind _kind = Kind::Tweener;
    Tween* _parent = nullptr;

    bool _killed = false;
    bool _released = false;
    bool _started = false;
    bool _complete = false;
    bool _playing = true;
    bool _autoKill = true;
    bool _unscaled = false;
    bool _endNotified = false;

    double _duration = 0;
    double _delay = 0;
    double _delayElapsed = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    double _position = 0; // seconds since the delay ended, all loops
    int _loop = 0;        // current loop

    Ease _ease = Ease::Unset;
    float _overshoot = 0;
    float _period = 0;
    EaseCurve _easeCurve;

    const void* _target = nullptr;
    WeakRef<Object> _targetRef;
    bool _targetIsObject = false;
    IdKind _idKind = IdKind::None;
    int64_t _intId = 0;
    std::string _stringId;
    WeakRef<Object> _link;
    bool _hasLink = false;
    bool _linkIsGameObject = false;
    bool _linkIsComponent = false;
    LinkBehaviour _linkBehaviour = LinkBehaviour::KillOnDestroy;

    std::array<std::function<void()>, size_t(TweenCallback::Count)> _callbacks;
    uint32_t _reassigned = 0; // callbacks set while firing (bit per callback)
    std::vector<EndListener> _endListeners;
    uint64_t _nextListener = 1;

    TweenTrack _track;
    SequenceTimeline _timeline;
};

} // namespace eng
