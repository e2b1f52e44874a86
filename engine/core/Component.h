#pragma once
/// Base of every behaviour attached to a game object, with the lifecycle hooks the frame loop calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Cancellation.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform& GetTransform() const;
    const std::string& GetName() const override;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }
    bool HasAwoken() const { return _awoken; }

    template <class T> T* GetComponent() const;

    /// This component as T (a component class or an interface it implements), else null. Each concrete class
    /// keeps a table of its casts by a small id per asked-for type, so only the first query of a pair casts
    /// dynamically; the per-frame queries of the UI and the lifecycle use it.
    template <class T> T* As() {
        if constexpr (std::is_base_of_v<T, Component>) {
            return this;
        } else {
            const size_t id = QueryId<T>();
            ptrdiff_t offset = _casts && id < _casts->size() ? (*_casts)[id] : UNKNOWN_CAST;
            if (offset == UNKNOWN_CAST)
                offset = ResolveCast(id, [](Component* c) -> void* { return dynamic_cast<T*>(c); });
            return offset == NO_CAST ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
        }
    }
    template <class T> const T* As() const { return const_cast<Component*>(this)->As<T>(); }

    /// Cancelled when the component is next disabled (itself or by its object's deactivation, destruction
    /// included); once enabled again it hands out a fresh one. Already cancelled while it is not active and
    /// enabled. Tasks and waits of the component take it so they end with it.
    CancellationToken DisableToken();
    /// Cancelled when the component is destroyed (its destroy hooks run, or it is freed).
    CancellationToken DestroyToken();

protected:
    friend class GameObject;
    friend class Engine;
    friend class Transform;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    /// Components that never need Update or LateUpdate can opt out of the per-frame lists.
    virtual bool WantsUpdate() const { return true; }

private:
    static constexpr ptrdiff_t UNKNOWN_CAST = PTRDIFF_MIN;
    static constexpr ptrdiff_t NO_CAST = PTRDIFF_MIN + 1;
    static size_t NextQueryId();
    template <class T> static size_t QueryId() {
        static const size_t id = NextQueryId();
        return id;
    }
    /// Finds and records the cast to query id by the given dynamic cast.
    ptrdiff_t ResolveCast(size_t id, void* (*cast)(Component*));

    // Lifecycle bookkeeping driven by GameObject and Engine.
    void DoAwake();
    void DoEnable();
    void DoDisable();
    void DoDestroyHooks();

    GameObject* _gameObject = nullptr;
    /// The cast table of this object's concrete class, found on the first query.
    std::vector<ptrdiff_t>* _casts = nullptr;
    uint64_t _order = 0; // global attach order: sorts components within their object
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool _destroyHooksRun = false;
    // Made on first request: most components never need them.
    std::unique_ptr<CancellationSource> _disableSource;
    std::unique_ptr<CancellationSource> _destroySource;
};

} // namespace eng
