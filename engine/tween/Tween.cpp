/*
 * Runs one tween or sequence: its clock, loops, callbacks and end. StepRoot uses up the delay and
 * calls Goto, which crosses loops, applies values through ApplyAt and fires callbacks; a sequence
 * passes the time on to its timeline, which drives the children through GotoInParent. Game code
 * can restart or kill the tween from inside a callback, so each move takes a new _op and gives up,
 * returning false, once that number is stale. Reset and Release bracket each use of an object that
 * is used again.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

/// A step crossing more loops than this (tiny durations, huge deltas) skips the callbacks of the oldest ones.
constexpr int MAX_LOOPS_PER_STEP = 1000;

// Indexed by TweenCallback, so the order must match that enumeration.
constexpr const char* CALLBACK_NAMES[] = {"OnStart", "OnUpdate", "OnStepComplete", "OnComplete", "OnKill"};

/// Game code runs inside tweens (callbacks, getters, setters): a throw is logged and the tween carries on.
template <class F> void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::ErrorF("[Tween] {} threw: {}", what, e.what());
    } catch (...) {
        Log::ErrorF("[Tween] {} threw an unknown exception", what);
    }
}

} // namespace

bool Tween::IsPlaying() const {
    if (_killed) return false;
    // A nested tween's own playing flag does not count; the outermost sequence decides.
    if (_parent) return _parent->IsPlaying();
    return _playing && !_complete;
}

// The room the tween takes in a sequence: delay 0.5, duration 2 and 3 loops give 6.5. An endless
// tween counts as one loop, which keeps the timeline finite.
double Tween::Span() const {
    return _delay + _duration * (_loops < 0 ? 1 : _loops);
}

double Tween::FullDuration() const {
    // Infinity keeps Goto's end test from holding, so an endless tween does not complete.
    return _loops < 0 ? std::numeric_limits<double>::infinity() : _duration * _loops;
}

void Tween::SetDuration(double seconds) {
    _duration = std::max(0.0, seconds);
}

void Tween::SetDelay(float seconds) {
    if (_parent) Log::Warning("[Tween] set the delay before adding a tween to a sequence");
    _delay = std::max(0.0f, seconds);
}

void Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    _ease = ease;
    _overshoot = overshootOrAmplitude;
    _period = period;
    if (ease != Ease::Custom) _easeCurve = nullptr;
}

void Tween::SetEaseCurve(EaseCurve curve) {
    _ease = curve ? Ease::Custom : Ease::Linear;
    _easeCurve = std::move(curve);
}

void Tween::SetLoops(int loops, LoopType type) {
    if (_parent) Log::Warning("[Tween] set the loops before adding a tween to a sequence");
    // Zero becomes one loop and any negative count becomes -1, or 1 inside a sequence, where an
    // endless child would have no end.
    _loops = loops < 0 ? (_parent ? 1 : -1) : std::max(1, loops);
    _loopType = type;
}

void Tween::SetId(int64_t id) {
    _idKind = IdKind::Int;
    _intId = id;
    _stringId.clear();
}

void Tween::SetId(std::string id) {
    _idKind = IdKind::String;
    _stringId = std::move(id);
}

void Tween::SetTarget(const void* target) {
    _target = target;
    // A plain pointer has no lifetime to watch, so the weak reference of an earlier Object target
    // must go.
    _targetRef.Reset();
    _targetIsObject = false;
}

void Tween::SetTarget(const Object* target) {
    _target = target;
    _targetRef = WeakRef<Object>(const_cast<Object*>(target));
    _targetIsObject = target != nullptr;
}

void Tween::SetLink(const Object* object, LinkBehaviour behaviour) {
    _link = WeakRef<Object>(const_cast<Object*>(object));
    _hasLink = object != nullptr;
    // The type is found once here, so that LinkOrTargetDead can use static casts on every step.
    _linkIsGameObject = dynamic_cast<const GameObject*>(object) != nullptr;
    _linkIsComponent = dynamic_cast<const Component*>(object) != nullptr;
    _linkBehaviour = behaviour;
}

void Tween::SetCallback(TweenCallback which, std::function<void()> callback) {
    _callbacks[size_t(which)] = std::move(callback);
    // Tells a running Fire that this slot was replaced and must not be restored.
    _reassigned |= 1u << unsigned(which);
}

uint64_t Tween::AddEndListener(std::function<void(bool)> listener) {
    uint64_t id = _nextListener++;
    _endListeners.push_back({id, std::move(listener)});
    return id;
}

void Tween::RemoveEndListener(uint64_t id) {
    auto& v = _endListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const EndListener& l) { return l.id == id; }), v.end());
}

bool Tween::WarnIfNested(const char* what) const {
    if (!_parent) return false;
    Log::WarningF("[Tween] {} ignored: the tween is driven by its sequence", what);
    return true;
}

void Tween::Play() {
    if (_killed || WarnIfNested("Play")) return;
    _playing = true;
}

void Tween::Pause() {
    if (_killed || WarnIfNested("Pause")) return;
    _playing = false;
}

void Tween::Restart() {
    if (_killed || WarnIfNested("Restart")) return;
    // Makes a Goto that is still running stop at its next check, even when the tween has not
    // started and Rewind is skipped.
    ++_op;
    _delayElapsed = 0;
    // _started stays true, so the start value is not captured again and OnStart does not fire a
    // second time.
    if (_started) Rewind();
    _complete = false;
    _endNotified = false;
    _playing = true;
}

void Tween::Complete() {
    if (_killed || WarnIfNested("Complete") || _complete || _loops < 0) return;
    // Skips what is left of the delay; Goto then fires the callbacks of the remaining loops.
    _delayElapsed = _delay;
    Goto(FullDuration());
}

void Tween::Kill() {
    if (_killed || WarnIfNested("Kill")) return;
    KillNow();
}

void Tween::KillNow() {
    if (_killed) return;
    // The flag and _op change before any game code runs, so a nested Kill returns at once and a
    // running Goto stops. Children are ended through KillNow because Kill refuses nested tweens.
    _killed = true;
    ++_op;
    _playing = false;
    _manager->MarkDirty();
    if (_kind == Kind::Sequence)
        for (const auto& e : _timeline.Entries())
            if (e.tween) e.tween->KillNow();
    Fire(TweenCallback::Kill, _op);
    NotifyEnd(false);
}

// Sets the plain state for a new use; Release has already dropped callbacks, references and track
// data. _op and _generation are not set back, as starting over could make a number from an earlier
// use match again.
void Tween::Reset(Kind kind) {
    _kind = kind;
    _parent = nullptr;
    _killed = _released = _started = _complete = _unscaled = _endNotified = false;
    _playing = _autoKill = true;
    _duration = _delay = 0;
    _delayElapsed = 0;
    _loops = 1;
    _loopType = LoopType::Restart;
    _position = 0;
    _loop = 0;
    _ease = kind == Kind::Sequence ? Ease::Linear : Ease::Unset;
    _overshoot = _period = 0;
    _reassigned = 0;
}

// Clears the stored functions now, so whatever they captured is not held until the object is used
// again.
void Tween::Release() {
    ++_generation;
    _killed = _released = true;
    _parent = nullptr;
    _easeCurve = nullptr;
    _target = nullptr;
    _targetRef.Reset();
    _targetIsObject = false;
    _idKind = IdKind::None;
    _stringId.clear();
    _link.Reset();
    _hasLink = _linkIsGameObject = _linkIsComponent = false;
    for (auto& c : _callbacks)
        c = nullptr;
    _endListeners.clear();
    _track.Clear();
    _timeline.Clear();
}

void Tween::AttachTo(Tween* parent) {
    _parent = parent;
    if (_loops < 0) {
        Log::Warning("[Tween] an endless tween inside a sequence plays one loop");
        _loops = 1;
    }
    _manager->MarkDirty();
}

bool Tween::LinkOrTargetDead() const {
    // A dead Object target ends the tween even without a link.
    if (_targetIsObject && !_targetRef.IsAlive()) return true;
    if (!_hasLink) return false;
    Object* o = _link.Get();
    if (!o || o->IsBeingDestroyed()) return true;
    if (_linkBehaviour != LinkBehaviour::KillOnDisable) return false;
    if (_linkIsGameObject) return !static_cast<GameObject*>(o)->ActiveInHierarchy();
    if (_linkIsComponent) return !static_cast<Component*>(o)->IsActiveAndEnabled();
    return false;
}

void Tween::StepRoot(double scaledDelta, double unscaledDelta) {
    if (_killed || _parent) return;
    if (LinkOrTargetDead()) {
        KillNow();
        return;
    }
    if (!_playing || _complete) return;
    double dt = _unscaled ? unscaledDelta : scaledDelta;
    if (_delayElapsed < _delay) {
        _delayElapsed += dt;
        // The tolerance stops rounding in the summed deltas from costing an extra frame.
        if (_delayElapsed < _delay - EPSILON) return;
        // Time beyond the delay is played: delay 0.5, elapsed 0.45 and a step of 0.1 leave 0.05
        // for the tween.
        dt = std::max(0.0, _delayElapsed - _delay);
        _delayElapsed = _delay;
    } else if (dt <= 0 && _started) {
        // A zero delta is skipped only after the start, so a new tween still starts and applies
        // its first value.
        return;
    }
    Goto(_position + dt);
}

bool Tween::GotoInParent(double local, bool forward) {
    const double p = local - _delay;
    // Still inside the delay on the way forward: nothing to apply, and the parent may go on.
    if (forward) return p < 0 || Goto(p);
    if (p <= 0) {
        if (_started && (_position > 0 || _complete)) Rewind();
        return true;
    }
    return Goto(p);
}

void Tween::Rewind() {
    const uint32_t op = ++_op;
    _position = 0;
    _loop = 0;
    _complete = false;
    // Without a start there is no captured value to return to.
    if (!_started) return;
    if (_kind == Kind::Sequence)
        _timeline.Rewind(*this, op);
    else
        ApplyAt(0, 0.0, 0.0, op);
}

int Tween::LoopAt(double position) const {
    if (_duration <= 0) return _loops < 0 ? 0 : _loops - 1;
    // With duration 2 and 3 loops, position 4 is in loop 2 (counted from 0), and 6 is held at 2
    // instead of 3. The clamp keeps the number within int range.
    double k = std::floor((position + EPSILON) / _duration);
    if (_loops >= 0) k = std::min(k, double(_loops - 1));
    return int(std::clamp(k, 0.0, 2e9));
}

bool Tween::Goto(double target) {
    const double total = FullDuration();
    target = std::max(0.0, target);
    // Snaps to the exact end, so a remainder smaller than EPSILON does not need another step.
    if (target > total - EPSILON) target = total;
    if (_started && _complete && target >= _position) return true;
    const uint32_t op = ++_op;
    if (!_started) {
        _started = true;
        if (_kind == Kind::Tweener) Guarded("reading the start value", [&] { _track.Capture(); });
        if (!Fire(TweenCallback::Start, op)) return false;
    }
    if (target >= _position) {
        const int last = LoopAt(target);
        if (last - _loop > MAX_LOOPS_PER_STEP) _loop = last - MAX_LOOPS_PER_STEP;
        // Each crossed loop is applied at its end before its callback runs. The last loop is
        // handled after this, where the StepComplete at the end belongs to it.
        while (_loop < last) {
            if (!ApplyAt(_loop, 1.0, _duration, op)) return false;
            ++_loop;
            _position = _loop * _duration;
            if (!Fire(TweenCallback::StepComplete, op)) return false;
            if (_kind == Kind::Sequence) {
                if (_loopType != LoopType::Yoyo) {
                    // Restart and Incremental loops begin again with the children at their start
                    // values. Yoyo leaves them in place and makes callbacks ready again after each
                    // backward loop, when _loop is even.
                    if (!_timeline.Rewind(*this, op)) return false;
                } else if (_loop % 2 == 0) {
                    _timeline.ResetFired();
                }
            }
        }
    } else {
        _loop = LoopAt(target);
        _complete = false;
    }
    _position = target;
    const bool atEnd = target >= total;
    double progress = 1.0, local = _duration;
    if (!atEnd) {
        // Duration 2 and target 5 give loop 2, local time 1 and progress 0.5.
        local = std::clamp(target - _loop * _duration, 0.0, _duration);
        progress = _duration > 0 ? local / _duration : 0.0;
    }
    if (!ApplyAt(_loop, progress, local, op)) return false;
    if (!Fire(TweenCallback::Update, op)) return false;
    if (atEnd && !_complete) {
        _complete = true;
        if (!Fire(TweenCallback::StepComplete, op)) return false;
        if (!Fire(TweenCallback::Complete, op)) return false;
        NotifyEnd(true);
        // An end listener may have restarted the tween, which must then not be killed.
        if (!IsCurrent(op)) return false;
        if (_autoKill && !_parent) KillNow();
    }
    return true;
}

double Tween::Eased(double t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (_ease == Ease::Custom) {
        // Linear progress stands in when the curve is empty or throws.
        double e = t;
        if (_easeCurve) Guarded("the ease curve", [&] { e = _easeCurve(float(t)); });
        return e;
    }
    return Easing::Evaluate(_ease, float(t), _overshoot, _period);
}

bool Tween::ApplyAt(int loop, double progress, double local, uint32_t op) {
    const bool backwards = _loopType == LoopType::Yoyo && loop % 2 == 1;
    if (backwards) {
        // Reversed before easing, so the way back retraces the same curve.
        progress = 1 - progress;
        local = _duration - local;
    }
    const double eased = Eased(progress);
    if (_kind == Kind::Sequence) {
        // A linear timeline moves by the exact local time: progress * duration would drift off entry times.
        const double position = _ease == Ease::Linear ? local : std::clamp(eased, 0.0, 1.0) * _duration;
        // A timeline cannot go past its ends, so the overshoot of Back or Elastic is cut off for
        // sequences.
        return _timeline.MoveTo(*this, std::clamp(position, 0.0, _duration), op);
    }
    if (_targetIsObject && !_targetRef.IsAlive()) return IsCurrent(op);
    Guarded("the value setter", [&] { _track.Apply(eased, _loopType == LoopType::Incremental ? loop : 0); });
    return IsCurrent(op);
}

bool Tween::Fire(TweenCallback which, uint32_t op) {
    auto& slot = _callbacks[size_t(which)];
    if (slot) {
        // Run a moved-out copy: the callback may replace itself. Re-entrant fires of the same callback skip
        // it.
        const uint32_t bit = 1u << unsigned(which);
        std::function<void()> fn = std::move(slot);
        slot = nullptr;
        // Cleared before the call, so a SetCallback made inside it shows up afterwards and its
        // function, even an empty one, stays in the slot.
        _reassigned &= ~bit;
        Guarded(CALLBACK_NAMES[size_t(which)], fn);
        if (!(_reassigned & bit)) slot = std::move(fn);
    }
    return IsCurrent(op);
}

bool Tween::FireTimelineCallback(std::function<void()>& callback, uint32_t op) {
    if (callback) Guarded("a sequence callback", callback);
    return IsCurrent(op);
}

void Tween::NotifyEnd(bool completed) {
    if (_endNotified) return;
    _endNotified = true;
    if (_endListeners.empty()) return;
    // Moved out first: a listener added during the calls waits for a later end. Each listener is
    // called once, and Restart allows another notification.
    auto listeners = std::move(_endListeners);
    _endListeners.clear();
    for (auto& l : listeners)
        Guarded("an end listener", [&] { l.fn(completed); });
}

} // namespace eng
