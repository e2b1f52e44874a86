#pragma once
/// Base of every engine object (game objects and components): instance id, name and weak handles.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Object;

namespace detail {
inline uint64_t g_hierarchyRevision = 1;
}
/// Moves on whenever objects are created, destroyed, re-parented, re-ordered or (de)activated, or components
/// are added, removed, enabled or disabled: caches of what lies above or around an object compare it.
inline uint64_t HierarchyRevision() {
    return detail::g_hierarchyRevision;
}
class GameObject;
/// Records such a change at an object (null: somewhere), for the object's and its ancestors' revisions too.
void TouchHierarchy(GameObject* at = nullptr);

/// Slot table behind weak handles: a slot's generation moves on when its object is freed.
class ObjectRegistry {
public:
    struct Handle {
        uint32_t slot = 0;
        uint32_t generation = 0;
        bool operator==(const Handle&) const = default;
    };
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle);
    static size_t LiveCount();
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique per run, negative like the reference platform's instance ids.
    int GetInstanceID() const { return _instanceId; }
    ObjectRegistry::Handle GetHandle() const { return _handle; }
    /// Marked for destruction; the object is still usable until the end of the frame.
    bool IsBeingDestroyed() const { return _beingDestroyed; }

    virtual const std::string& GetName() const = 0;

protected:
    friend class Engine;
    friend class GameObject;
    bool _beingDestroyed = false;

private:
    int _instanceId;
    ObjectRegistry::Handle _handle;
};

/// A reference that reads as null once its object has been freed (tasks, tweens and callbacks hold these).
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) {
        if (object) _handle = object->GetHandle();
    }
    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(_handle)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    /// Alive and not marked for destruction.
    bool IsUsable() const {
        T* t = Get();
        return t && !t->IsBeingDestroyed();
    }
    bool operator==(const WeakRef& o) const { return _handle == o._handle; }
    void Reset() { _handle = {}; }
    ObjectRegistry::Handle Handle() const { return _handle; }

private:
    ObjectRegistry::Handle _handle;
};

} // namespace eng
