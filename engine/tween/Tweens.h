#pragma once
/// Builders for tweens on any value through a getter and setter, delayed calls and sequences.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTrack.h"
#include "engine/tween/TweenValue.h"

// UI and other modules add their targets as thin wrappers over To (TransformTweens.cpp does the same).
namespace eng::Tweens {

namespace detail {

/// A value tween on the current manager; a dead handle (and an error) when there is none.
TweenHandle Make(TrackKind kind, TweenAccessors accessors, const TweenValue& end, float duration);

template <class V, class G, class S> TweenAccessors Accessors(G getter, S setter) {
    using Stored = typename TweenTraits<V>::Stored;
    TweenAccessor<Stored> a;
    if constexpr (std::is_same_v<V, Stored>) {
        a.get = std::move(getter);
        a.set = std::move(setter);
    } else {
        a.get = [g = std::move(getter)]() mutable { return Stored(g()); };
        a.set = [s = std::move(setter)](Stored v) mutable { s(V(v)); };
    }
    return TweenAccessors(std::move(a));
}

} // namespace detail

/// Tweens whatever `getter` reads and `setter` writes (float, any integer, Vec2, Vec3, Color; Quat rotates
/// along the shortest arc) to `end` over `duration` seconds. The start value is read when the tween starts.
template <class G, class S>
TweenHandle To(G getter, S setter, const std::decay_t<std::invoke_result_t<G&>>& end, float duration) {
    using V = std::decay_t<std::invoke_result_t<G&>>;
    using Stored = typename TweenTraits<V>::Stored;
    const TrackKind kind = std::is_same_v<Stored, Quat> ? TrackKind::Slerp : TrackKind::Lerp;
    return detail::Make(kind, detail::Accessors<V>(std::move(getter), std::move(setter)),
                        TweenTraits<V>::Pack(Stored(end)), duration);
}

/// As above on a property of `target` (member functions, or callables taking `O*`). The target is set for
/// kill by target; for an engine object the tween also dies silently once the object is freed.
template <class O, class G, class S>
TweenHandle To(O* target, G getter, S setter, const std::decay_t<std::invoke_result_t<G&, O*>>& end,
               float duration) {
    TweenHandle h = To([target, getter] { return std::invoke(getter, target); },
                       [target, setter](auto v) { std::invoke(setter, target, v); }, end, duration);
    if constexpr (std::is_base_of_v<Object, O>)
        return h.SetTarget(static_cast<const Object*>(target));
    else
        return h.SetTarget(static_cast<const void*>(target));
}

/// Calls `callback` after `seconds` of game time (or real time when `unscaled`).
TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);

/// An empty sequence to build with Append, Join, Insert and the rest.
SequenceHandle Sequence();

} // namespace eng::Tweens
