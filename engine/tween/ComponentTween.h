#pragma once
/// A tween of a component's property that does nothing once the component is gone and targets its object, so
/// killing the object's tweens reaches it. Modules build their tween targets on it.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {

template <class C, class V, class Get, class Set>
TweenHandle OfComponent(C& component, V end, float duration, Get get, Set set) {
    WeakRef<C> ref(&component);
    TweenHandle h = To(
        [ref, get]() -> V {
            C* c = ref.Get();
            return c ? get(*c) : V{};
        },
        [ref, set](V v) {
            if (C* c = ref.Get()) set(*c, v);
        },
        end, duration);
    return h.SetTarget(static_cast<const Object*>(component.GetGameObject()));
}

} // namespace eng::Tweens
