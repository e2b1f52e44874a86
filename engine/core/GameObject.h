#pragma once
/// An object in a scene: name, tag, active flag, a transform with ordered children, and its components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    /// Creates an object under parent, or as a root of the scene being built or the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// Creates a root object in the given scene.
    static GameObject* CreateIn(Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& GetName() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Hidden objects are left out of path queries and dumps (engine helpers, dispatchers).
    bool IsHidden() const { return _hidden; }
    void SetHidden(bool hidden) { _hidden = hidden; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    Scene* GetScene() const;
    uint64_t CreationOrder() const { return _creationOrder; }
    /// The hierarchy revision of the last change to this object itself (activation, components, parent).
    uint64_t OwnRevision() const { return _ownRevision; }
    /// The hierarchy revision of the last change to this object or anything below it.
    uint64_t SubtreeRevision() const { return _subtreeRevision; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Attaches an already constructed component (prefab loaders build them by type name).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = c->template As<T>(); t && !c->IsBeingDestroyed()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = c->template As<T>(); t && !c->IsBeingDestroyed()) out.push_back(t);
        return out;
    }
    template <class T> T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    /// Self first, then pre-order depth-first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : _children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->_parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// A descendant by name at any depth (inactive included), pre-order.
    GameObject* FindChild(std::string_view name, bool deep = true) const;
    /// First active object with this name in loaded scenes and persistent objects.
    static GameObject* Find(std::string_view name);
    /// First component of a type across loaded scenes and persistent objects.
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachRoot([&](GameObject* root) {
            if (!found) found = root->GetComponentInChildren<T>(includeInactive);
        });
        return found;
    }
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachRoot([&](GameObject* root) { root->CollectInChildren<T>(out, includeInactive); });
        return out;
    }

    /// Marks an object (game object or component) for destruction at the end of the frame's update phases.
    static void Destroy(Object* object);
    /// Destroys now (shutdown and tests).
    static void DestroyImmediate(Object* object);
    /// Moves a root object into the persistent pseudo-scene, which no scene unload touches.
    static void DontDestroyOnLoad(GameObject* object);

    /// "/"-joined path from the root (tests and failure messages).
    std::string Path() const;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend void TouchHierarchy(GameObject* at);
    GameObject(std::string name);

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (const auto& ch : _children)
            ch->CollectInChildren<T>(out, includeInactive);
    }
    static void ForEachRoot(const std::function<void(GameObject*)>& fn);

    void PropagateActivation(bool nowActive);
    void RunDisableAndDestroyHooks();
    bool ParentChainActive() const;

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _hidden = false;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr; // for roots; children ask their root
    uint64_t _creationOrder;
    uint64_t _ownRevision = 0;
    uint64_t _subtreeRevision = 0;
    Transform _transform;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T> T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

} // namespace eng
