/*
 * Creates tweens on the current manager and wraps them in handles. When no manager exists, New
 * logs an error and returns null, and the value and delayed-call builders answer with an empty
 * handle.
 */
#include "engine/tween/Tweens.h"

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng::Tweens {
namespace {

Tween* New(Tween::Kind kind, const char* what) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        Log::ErrorF("[Tween] {}: no tween manager is installed", what);
        return nullptr;
    }
    return m->Create(kind);
}

} // namespace

TweenHandle detail::Make(TrackKind kind, TweenAccessors accessors, const TweenValue& end, float duration) {
    Tween* t = New(Tween::Kind::Tweener, "To");
    if (!t) return {};
    t->SetDuration(duration);
    t->Track().Setup(kind, std::move(accessors), end);
    return TweenRef::Of(t);
}

TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    Tween* t = New(Tween::Kind::Tweener, "DelayedCall");
    if (!t) return {};
    t->SetDuration(seconds);
    t->SetUnscaled(unscaled);
    // No track is set up, so nothing is written to a target: the duration is the delay, and
    // completion runs the callback.
    t->SetCallback(TweenCallback::Complete, std::move(callback));
    return TweenRef::Of(t);
}

SequenceHandle Sequence() {
    Tween* t = New(Tween::Kind::Sequence, "Sequence");
    return SequenceHandle(TweenRef::Of(t));
}

} // namespace eng::Tweens
