#pragma once
/// Subscribes a handler after first removing it, so repeated subscription never doubles it, and unsubscribes
/// safely.
#include <functional>
#include <type_traits>

#include "engine/core/Event.h"

namespace uimodule {

class EventUtility {
public:
    /// A handler under an identity (a token pointer).
    template <class... A>
    static void SafeSubscribe(eng::Event<A...>& event, const void* id, typename eng::Event<A...>::Fn fn) {
        event.Remove(id);
        event.Add(id, std::move(fn));
    }
    /// A member function of `owner`.
    template <class C, class... A>
    static void SafeSubscribe(eng::Event<A...>& event, C* owner, void (C::*method)(A...)) {
        event.Remove(owner, method);
        event.Add(owner, method);
    }
    template <class... A> static void SafeUnsubscribe(eng::Event<A...>& event, const void* id) {
        if (event.Count() == 0) return;
        event.Remove(id);
    }
    template <class C, class... A>
    static void SafeUnsubscribe(eng::Event<A...>& event, C* owner, void (C::*method)(A...)) {
        if (event.Count() == 0) return;
        event.Remove(owner, method);
    }
};

} // namespace uimodule
