/*
 * Turns calls on lightweight handles into calls on pooled tweens. Each operation looks the tween
 * up afresh through the current manager and keeps no pointer afterwards; if the lookup gives null,
 * queries read false and the other calls change nothing. Settings return a copy of the handle, so
 * a chain carries on even when a step was refused. Sequence building first checks that the
 * timeline may still change, then adopts the child if there is one, and only then edits the
 * timeline, whose length is copied back into the sequence's duration where the edit can alter it.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {

// Copies three numbers and no pointer, so the handle neither owns the tween nor keeps it alive. A
// null tween gives the default handle with generation 0, while a new Tween starts at generation 1.
TweenRef TweenRef::Of(const Tween* tween) {
    TweenRef ref;
    if (!tween) return ref;
    ref._manager = tween->Manager().Id();
    ref._slot = tween->Slot();
    ref._generation = tween->Generation();
    return ref;
}

// The generation tells apart successive uses of one slot: a handle taken at generation 1 must not
// reach the tween that occupies the slot after Release has moved the generation on. Without a
// current manager every handle counts as dead.
Tween* TweenRef::Resolve() const {
    TweenManager* m = TweenManager::Current();
    return m ? m->Resolve(_manager, _slot, _generation) : nullptr;
}

bool TweenRef::IsActive() const {
    return Resolve() != nullptr;
}

bool TweenRef::IsPlaying() const {
    Tween* t = Resolve();
    return t && t->IsPlaying();
}

bool TweenRef::IsComplete() const {
    Tween* t = Resolve();
    return t && t->IsComplete();
}

void TweenRef::Play() const {
    if (Tween* t = Resolve()) t->Play();
}

void TweenRef::Pause() const {
    if (Tween* t = Resolve()) t->Pause();
}

void TweenRef::Restart() const {
    if (Tween* t = Resolve()) {
        TweenManager::Scope scope(t->Manager());
        t->Restart();
    }
}

void TweenRef::Complete() const {
    if (Tween* t = Resolve()) {
        TweenManager::Scope scope(t->Manager());
        t->Complete();
    }
}

// The scope spans both calls because t is used again after Complete, which fires callbacks and may
// already have ended the tween through auto-kill.
void TweenRef::Kill(bool complete) const {
    if (Tween* t = Resolve()) {
        TweenManager::Scope scope(t->Manager());
        if (complete) t->Complete();
        // Still needed after Complete: endless tweens ignore Complete, and a tween with auto-kill
        // off stays alive at its end.
        t->Kill();
    }
}

template <class Self> Self BasicTweenHandle<Self>::SetDelay(float seconds) const {
    if (Tween* t = Resolve()) t->SetDelay(seconds);
    return Same();
}

template <class Self>
Self BasicTweenHandle<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (Tween* t = Resolve()) t->SetEase(ease, overshootOrAmplitude, period);
    return Same();
}

// The curve is moved only when the tween resolves; on a dead handle it is destroyed with the
// parameter. The callback setters below work the same way.
template <class Self> Self BasicTweenHandle<Self>::SetEase(EaseCurve curve) const {
    if (Tween* t = Resolve()) t->SetEaseCurve(std::move(curve));
    return Same();
}

template <class Self> Self BasicTweenHandle<Self>::SetLoops(int loops, LoopType type) const {
    if (Tween* t = Resolve()) t->SetLoops(loops, type);
    return Same();
}

template <class Self> Self BasicTweenHandle<Self>::SetRelative(bool relative) const {
    if (Tween* t = Resolve()) t->Track().SetRelative(relative);
    return Same();
}

// Shared path of the SetFrom overloads. The kind travels with the packed value so the track can
// refuse one that does not fit, such as a colour given to a rotation.
template <class Self>
Self BasicTweenHandle<Self>::From(TweenValueKind kind, const TweenValue& value, bool relative) const {
    Tween* t = Resolve();
    if (!t) return Same();
    // The start value can only be replaced before the first run, and a sequence has no value of
    // its own to start from.
    if (t->GetKind() != Tween::Kind::Tweener || t->HasStarted()) {
        Log::Error("[Tween] SetFrom needs a value tween that has not started");
        return Same();
    }
    // Starts as true so that a throwing target logs only its own message and not the misfit error
    // as well.
    bool ok = true;
    try {
        // This can touch the target at once, so user code may throw here; the exception is logged
        // instead of escaping into the caller's chain.
        ok = t->Track().SetFrom(kind, value, relative);
    } catch (const std::exception& e) {
        Log::ErrorF("[Tween] SetFrom: the target threw: {}", e.what());
    }
    if (!ok) Log::Error("[Tween] SetFrom: the value does not fit this tween");
    return Same();
}

// A number uses just the first of the four components; the rest stay 0.
template <class Self> Self BasicTweenHandle<Self>::SetFrom(double from, bool relative) const {
    return From(TweenValueKind::Float, TweenValue{{from, 0, 0, 0}}, relative);
}
template <class Self> Self BasicTweenHandle<Self>::SetFrom(Vec2 from, bool relative) const {
    return From(TweenValueKind::Vec2, TweenTraits<Vec2>::Pack(from), relative);
}
template <class Self> Self BasicTweenHandle<Self>::SetFrom(Vec3 from, bool relative) const {
    return From(TweenValueKind::Vec3, TweenTraits<Vec3>::Pack(from), relative);
}
template <class Self> Self BasicTweenHandle<Self>::SetFrom(Color from, bool relative) const {
    return From(TweenValueKind::Color, TweenTraits<Color>::Pack(from), relative);
}
template <class Self> Self BasicTweenHandle<Self>::SetFrom(Quat from, bool relative) const {
    return From(TweenValueKind::Quat, TweenTraits<Quat>::Pack(from), relative);
}

template <class Self> Self BasicTweenHandle<Self>::SetUpdate(bool unscaled) const {
    if (Tween* t = Resolve()) t->SetUnscaled(unscaled);
    return Same();
}

template <class Self> Self BasicTweenHandle<Self>::SetId(int64_t id) const {
    if (Tween* t = Resolve()) t->SetId(id);
    return Same();
}

template <class Self> Self BasicTweenHandle<Self>::SetId(std::string id) const {
    if (Tween* t = Resolve()) t->SetId(std::move(id));
    return Same();
}

// Pointers to classes derived from Object choose this overload over the const void* one, provided
// the class definition is visible at the call. Otherwise the plain pointer overload is taken and
// the tween loses its guard against a freed target.
template <class Self> Self BasicTweenHandle<Self>::SetTarget(const Object* target) const {
    if (Tween* t = Resolve()) t->SetTarget(target);
    return Same();
}

template <class Self> Self BasicTweenHandle<Self>::SetTarget(const void* target) const {
    if (Tween* t = Resolve()) t->SetTarget(target);
    return Same();
}

template <class Self> Self BasicTweenHandle<Self>::SetAutoKill(bool autoKill) const {
    if (Tween* t = Resolve()) t->SetAutoKill(autoKill);
    return Same();
}

template <class Self>
Self BasicTweenHandle<Self>::SetLink(const Object* object, LinkBehaviour behaviour) const {
    if (Tween* t = Resolve()) t->SetLink(object, behaviour);
    return Same();
}

template <class Self> Self BasicTweenHandle<Self>::OnStart(std::function<void()> callback) const {
    if (Tween* t = Resolve()) t->SetCallback(TweenCallback::Start, std::move(callback));
    return Same();
}
template <class Self> Self BasicTweenHandle<Self>::OnUpdate(std::function<void()> callback) const {
    if (Tween* t = Resolve()) t->SetCallback(TweenCallback::Update, std::move(callback));
    return Same();
}
template <class Self> Self BasicTweenHandle<Self>::OnStepComplete(std::function<void()> callback) const {
    if (Tween* t = Resolve()) t->SetCallback(TweenCallback::StepComplete, std::move(callback));
    return Same();
}
template <class Self> Self BasicTweenHandle<Self>::OnComplete(std::function<void()> callback) const {
    if (Tween* t = Resolve()) t->SetCallback(TweenCallback::Complete, std::move(callback));
    return Same();
}
template <class Self> Self BasicTweenHandle<Self>::OnKill(std::function<void()> callback) const {
    if (Tween* t = Resolve()) t->SetCallback(TweenCallback::Kill, std::move(callback));
    return Same();
}

// The member templates are defined in this source file and the header declares these
// instantiations extern, so a new handle type needs a line in both places. These lines must stay
// below the member definitions, or the members would not be instantiated.
template class BasicTweenHandle<TweenHandle>;
template class BasicTweenHandle<SequenceHandle>;

// Returns null without a message for a dead handle, and with an error for a wrong kind or a
// started tree. The walk begins at the sequence itself and goes up: if B sits inside A and A has
// started, B is locked even when its own turn has not come.
Tween* SequenceHandle::Editable(const char* what) const {
    Tween* t = Resolve();
    if (!t) return nullptr;
    if (t->GetKind() != Tween::Kind::Sequence) {
        Log::ErrorF("[Tween] {}: not a sequence", what);
        return nullptr;
    }
    // Once any part of the tree has started, its timeline is fixed.
    for (Tween* p = t; p; p = p->Parent())
        if (p->HasStarted()) {
            Log::ErrorF("[Tween] {}: the sequence has already started", what);
            return nullptr;
        }
    return t;
}

// Runs all checks before AttachTo, so a refused child remains an independent tween and the caller
// leaves the timeline alone.
bool SequenceHandle::Adopt(Tween* sequence, const TweenRef& child, const char* what) const {
    Tween* c = child.Resolve();
    if (!c) {
        Log::ErrorF("[Tween] {}: the tween is not alive", what);
        return false;
    }
    if (c->Parent() || c->HasStarted()) {
        Log::ErrorF("[Tween] {}: the tween has started or belongs to another sequence", what);
        return false;
    }
    // The parent check above does not catch cycles. If A contains B, then appending A to B passes
    // it, since A has no parent, but the walk from B reaches A and stops.
    for (Tween* p = sequence; p; p = p->Parent())
        if (p == c) {
            Log::ErrorF("[Tween] {}: a sequence cannot contain itself", what);
            return false;
        }
    c->AttachTo(sequence);
    return true;
}

SequenceHandle SequenceHandle::Append(const TweenRef& tween) const {
    // Editable runs first, so a locked sequence never takes the child away from the top level.
    if (Tween* s = Editable("Append"); s && Adopt(s, tween, "Append")) {
        s->Timeline().Append(tween.Resolve());
        // The tween keeps its own copy of the length, so it has to be refreshed after the timeline
        // changes.
        s->SetDuration(s->Timeline().Duration());
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenRef& tween) const {
    if (Tween* s = Editable("Join"); s && Adopt(s, tween, "Join")) {
        s->Timeline().Join(tween.Resolve());
        s->SetDuration(s->Timeline().Duration());
    }
    return *this;
}

SequenceHandle SequenceHandle::Insert(float at, const TweenRef& tween) const {
    if (Tween* s = Editable("Insert"); s && Adopt(s, tween, "Insert")) {
        s->Timeline().Insert(at, tween.Resolve());
        s->SetDuration(s->Timeline().Duration());
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (Tween* s = Editable("AppendInterval")) {
        s->Timeline().AppendInterval(seconds);
        s->SetDuration(s->Timeline().Duration());
    }
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (Tween* s = Editable("PrependInterval")) {
        s->Timeline().PrependInterval(seconds);
        s->SetDuration(s->Timeline().Duration());
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    if (Tween* s = Editable("AppendCallback")) s->Timeline().AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float at, std::function<void()> callback) const {
    if (Tween* s = Editable("InsertCallback")) {
        // There is no child to adopt here, so Editable is the only gate before the timeline takes
        // the callback.
        s->Timeline().InsertCallback(at, std::move(callback));
        s->SetDuration(s->Timeline().Duration());
    }
    return *this;
}

} // namespace eng
