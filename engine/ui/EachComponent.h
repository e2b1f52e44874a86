#pragma once
/// Visits an object's live components of one type in order without building a list (per-frame UI walks).
#include "engine/core/GameObject.h"

namespace eng {

template <class T, class F> void EachComponent(const GameObject* go, F&& fn) {
    for (const auto& c : go->Components())
        if (auto* t = c->template As<T>(); t && !c->IsBeingDestroyed()) fn(t);
}

} // namespace eng
