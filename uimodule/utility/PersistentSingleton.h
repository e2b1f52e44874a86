#pragma once
/// The module's persistent single components: the registered instance, created on demand on an object named
/// after the class and kept across scene loads; a second one that wakes while one lives destroys its object.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace uimodule {

template <class T> class PersistentSingleton {
public:
    /// The registered instance, created on a new object named `objectName` when none lives.
    static T* Get(const char* objectName) {
        if (T* live = Registered()) return live;
        eng::GameObject* go = eng::GameObject::Create(objectName);
        T* created = go->AddComponent<T>();
        // Waking registers it; an object created inactive wakes later, so register here too.
        if (!Registered()) Claim(created);
        return Registered();
    }
    /// Run when an instance wakes: false (and its object destroyed) when another instance is registered.
    static bool Claim(T* self) {
        T* live = Registered();
        if (live && live != self) {
            eng::GameObject::Destroy(self->GetGameObject());
            return false;
        }
        _instance = self;
        eng::GameObject* go = self->GetGameObject();
        if (!go->Parent()) eng::GameObject::DontDestroyOnLoad(go);
        return true;
    }
    /// Run when an instance is destroyed: the next Get creates a new one.
    static void Release(T* self) {
        if (_instance.Get() == self) _instance.Reset();
    }
    static T* Registered() {
        T* live = _instance.Get();
        return live && !live->IsBeingDestroyed() ? live : nullptr;
    }

private:
    static inline eng::WeakRef<T> _instance;
};

} // namespace uimodule
