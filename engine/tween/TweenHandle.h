#pragma once
/// What game code holds for a tween or sequence: a weak slot-plus-generation reference.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

/// Every call is safe on a dead handle (after a kill, or a completion with auto-kill): queries read false and
/// the rest do nothing.
class TweenRef {
public:
    TweenRef() = default;

    /// Alive: not killed, and not completed while auto-kill is on.
    bool IsActive() const;
    /// Alive, not paused and not yet complete (a sequence's children follow their sequence).
    bool IsPlaying() const;
    /// Reached its end (only observable with auto-kill off, since auto-kill ends the tween there).
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenRef&) const = default;

    void Play() const;
    void Pause() const;
    /// From the start values again, delay included.
    void Restart() const;
    /// Jumps to the end values and fires the completion callbacks (endless loops: no effect).
    void Complete() const;
    /// Ends the tween; without `complete` the target stays where it is and only OnKill fires.
    void Kill(bool complete = false) const;

    /// Ends with true when the tween completes and false when it is killed first (or was already dead).
    /// Cancelling `token` kills it without completing and ends the await with OperationCanceledException.
    Task<bool> ToTask(CancellationToken token = {}) const;

    /// Engine side: the handle of a pooled tween, and back (null when dead).
    static TweenRef Of(const Tween* tween);
    Tween* Resolve() const;

protected:
    uint32_t _manager = 0;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

/// Settings and callbacks, chainable; each returns a copy of the handle. Set them before the tween starts
/// (timing settings before adding it to a sequence). Callbacks replace earlier ones of the same kind.
template <class Self> class BasicTweenHandle : public TweenRef {
public:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(const TweenRef& ref) : TweenRef(ref) {}

    Self SetDelay(float seconds) const;
    /// Back overshoot or elastic amplitude, and elastic period; 0 picks each ease's default.
    Self SetEase(Ease ease, float overshootOrAmplitude = 0, float period = 0) const;
    Self SetEase(EaseCurve curve) const;
    /// `loops` < 0 loops forever (not inside sequences). Incremental loops add up for numbers, vectors,
    /// colours and Euler rotations; other tweens and sequences restart.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// The end value is an offset from the start value.
    Self SetRelative(bool relative = true) const;
    /// Starts from this value instead of the current one (absolute, or relative to the current one) and moves
    /// the target there at once. Numbers, vectors and colours for value tweens, Euler angles (Vec3) for Euler
    /// rotations, a quaternion for quaternion rotations, the first point for paths.
    Self SetFrom(double from, bool relative = false) const;
    Self SetFrom(Vec2 from, bool relative = false) const;
    Self SetFrom(Vec3 from, bool relative = false) const;
    Self SetFrom(Color from, bool relative = false) const;
    Self SetFrom(Quat from, bool relative = false) const;
    /// Unscaled: real frame time, running on at time scale 0.
    Self SetUpdate(bool unscaled) const;
    Self SetId(int64_t id) const;
    Self SetId(std::string id) const;
    /// For kill and complete by target. An engine object as target also guards the tween: once the object is
    /// freed the tween is killed silently at its next step.
    Self SetTarget(const Object* target) const;
    Self SetTarget(const void* target) const;
    /// Off: the tween stays alive at its end (IsComplete) until killed, and can be restarted.
    Self SetAutoKill(bool autoKill) const;
    /// Kills the tween when `object` is destroyed, or also when it is disabled (checked at each step).
    Self SetLink(const Object* object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) const;

    /// When it first starts playing, after the delay.
    Self OnStart(std::function<void()> callback) const;
    /// After every step that moved it.
    Self OnUpdate(std::function<void()> callback) const;
    /// At the end of every loop.
    Self OnStepComplete(std::function<void()> callback) const;
    Self OnComplete(std::function<void()> callback) const;
    /// When it dies, by a kill or by auto-kill after completing.
    Self OnKill(std::function<void()> callback) const;

private:
    Self Same() const { return Self(static_cast<const TweenRef&>(*this)); }
    Self From(TweenValueKind kind, const TweenValue& value, bool relative) const;
};

class TweenHandle : public BasicTweenHandle<TweenHandle> {
public:
    TweenHandle() = default;
    TweenHandle(const TweenRef& ref) : BasicTweenHandle(ref) {}
};

/// A timeline of tweens and callbacks. Build it before it starts (in the frame it is created); the tweens
/// added must be fresh (not yet started, in no other sequence) and stop being top-level tweens.
class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const TweenRef& ref) : BasicTweenHandle(ref) {}

    /// At the current end of the sequence.
    SequenceHandle Append(const TweenRef& tween) const;
    /// At the start time of the entry added just before (tween, callback or interval).
    SequenceHandle Join(const TweenRef& tween) const;
    SequenceHandle Insert(float at, const TweenRef& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    /// Moves everything later.
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float at, std::function<void()> callback) const;

private:
    Tween* Editable(const char* what) const;
    bool Adopt(Tween* sequence, const TweenRef& child, const char* what) const;
};

extern template class BasicTweenHandle<TweenHandle>;
extern template class BasicTweenHandle<SequenceHandle>;

} // namespace eng
