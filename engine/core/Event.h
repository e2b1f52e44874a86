#pragma once
/// Multicast event with handler identities: remove-then-add is idempotent, raises run a snapshot in attach order.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Object.h"

namespace eng {

/// Identity of a handler: an owner pointer plus, for member functions, the member pointer's bytes.
struct HandlerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> method{};
    bool operator==(const HandlerKey&) const = default;

    template <class C, class M> static HandlerKey Of(C* obj, M m) {
        static_assert(sizeof(M) <= 16);
        HandlerKey k;
        k.owner = obj;
        std::memcpy(k.method.data(), &m, sizeof(M));
        return k;
    }
    static HandlerKey Of(const void* id) { return HandlerKey{id, {}}; }
};

template <class... A> class Event {
public:
    using Fn = std::function<void(A...)>;

    /// Attach under an explicit identity (a token pointer).
    void Add(const void* id, Fn fn) { Attach(HandlerKey::Of(id), std::move(fn), {}); }
    /// Attach a member function; when C is an engine object the handler is skipped and dropped once it dies.
    template <class C> void Add(C* obj, void (C::*m)(A...)) {
        WeakRef<Object> owner;
        if constexpr (std::is_base_of_v<Object, C>) owner = WeakRef<Object>(obj);
        Attach(HandlerKey::Of(obj, m), [obj, m](A... a) { (obj->*m)(a...); }, owner);
    }
    /// Attach a function bound to an engine object's life.
    void AddOwned(Object* owner, Fn fn) { Attach(HandlerKey::Of(owner), std::move(fn), WeakRef<Object>(owner)); }

    /// Removes the most recently attached handler with this identity (none: nothing happens).
    void Remove(const void* id) { Detach(HandlerKey::Of(id)); }
    template <class C> void Remove(C* obj, void (C::*m)(A...)) { Detach(HandlerKey::Of(obj, m)); }
    /// Removes every handler attached under this owner pointer, member or not.
    void RemoveAllOf(const void* owner) {
        auto& v = _handlers;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& h) { return h->key.owner == owner; }), v.end());
    }

    void Clear() { _handlers.clear(); }
    size_t Count() const { return _handlers.size(); }
    bool Contains(const void* id) const {
        for (const auto& h : _handlers)
            if (h->key.owner == id) return true;
        return false;
    }

    /// Runs the handlers attached at the time of the call; a throwing handler is logged and the rest still run.
    void Raise(A... a) {
        if (_handlers.empty()) return;
        auto snapshot = _handlers;
        bool sawDead = false;
        for (const auto& h : snapshot) {
            if (h->bound && !h->owner.IsAlive()) {
                sawDead = true;
                continue;
            }
            try {
                h->fn(a...);
            } catch (const std::exception& e) {
                Log::ErrorF("[Event] handler threw: {}", e.what());
            } catch (...) {
                Log::Error("[Event] handler threw an unknown exception");
            }
        }
        if (sawDead) {
            auto& v = _handlers;
            v.erase(std::remove_if(v.begin(), v.end(), [](const auto& h) { return h->bound && !h->owner.IsAlive(); }),
                    v.end());
        }
    }
    void operator()(A... a) { Raise(a...); }

private:
    struct Handler {
        HandlerKey key;
        Fn fn;
        WeakRef<Object> owner;
        bool bound = false;
    };

    void Attach(HandlerKey key, Fn fn, WeakRef<Object> owner) {
        auto h = std::make_shared<Handler>();
        h->key = key;
        h->fn = std::move(fn);
        h->bound = owner.IsAlive();
        h->owner = owner;
        _handlers.push_back(std::move(h));
    }
    void Detach(const HandlerKey& key) {
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if ((*it)->key == key) {
                _handlers.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<std::shared_ptr<Handler>> _handlers;
};

} // namespace eng
