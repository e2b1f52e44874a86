#pragma once
/// The game's front door for pooled views: makes a view from a template name through the pools, tracks every
/// view it handed out, and on release runs the view's hook and returns it to its pool.
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/assets/Entity.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/ContentManager.h"

class PoolManager;

/// Main thread only. Templates come from the resource manager and instances from the pool manager, Main's
/// unless others are given (tests).
class ObjectManager : public ContentManager {
public:
    /// The effect template InstantiateParticle uses for an empty name.
    static constexpr const char* DEFAULT_PARTICLE = "ParticleDefault";

    explicit ObjectManager(ResourceManager* resources = nullptr, PoolManager* pools = nullptr)
        : _resources(resources), _pools(pools) {}

    bool Initialize() override { return ContentManager::Initialize(); }
    /// Releases every tracked view (after a pool reset each is destroyed, since no pool takes it back).
    void Clear() override;

    /// A view from the template of that name (the class name of T when empty), parented under parent (the
    /// scene root for none) keeping its world placement, and tracked. Null when there is no template, or
    /// when the object has no T (it then goes back to its pool, with an error).
    template <class T> T* Instantiate(std::string_view templateName = {}, eng::GameObject* parent = nullptr) {
        static_assert(std::is_base_of_v<Entity, T>, "pooled views derive from Entity");
        std::string name =
            templateName.empty() ? ResourceManager::TypeName(typeid(T)) : std::string(templateName);
        eng::GameObject* object = Pop(name);
        if (!object) return nullptr;
        object->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
        T* view = object->GetComponent<T>();
        if (!view) {
            eng::Log::ErrorF(
                "[ObjectManager] Instantiate<{}>({}): the object has no {}; it goes back to its pool",
                ResourceManager::TypeName(typeid(T)), name, ResourceManager::TypeName(typeid(T)));
            ReturnToPool(name, object);
            return nullptr;
        }
        Track(view);
        return view;
    }

    /// An effect view from the template of that name (DEFAULT_PARTICLE when empty), left under its pool root
    /// at (x, y, -5) in the world; the component TParticle is added when missing, with the name as its pool
    /// key; it is initialised and tracked.
    template <class TParticle>
    TParticle* InstantiateParticle(std::string_view templateName, eng::Vec3 position) {
        static_assert(std::is_base_of_v<Entity, TParticle>, "pooled views derive from Entity");
        std::string name = templateName.empty() ? DEFAULT_PARTICLE : std::string(templateName);
        eng::GameObject* object = Pop(name);
        if (!object) return nullptr;
        object->GetTransform().SetPosition({position.x, position.y, PARTICLE_Z});
        TParticle* view = object->GetComponent<TParticle>();
        if (!view) {
            view = object->AddComponent<TParticle>();
            view->SetPoolKey(name);
        }
        view->Initialize();
        Track(view);
        return view;
    }

    /// Releases a tracked view: it is untracked, and when still active its OnRelease runs and it goes back to
    /// its pool (destroyed when no pool takes it). A view that is not tracked (never handed out, or already
    /// released and perhaps handed out again since) is left alone.
    template <class T> void Destroy(T* entity) { Release(entity); }
    /// Releases every tracked view.
    void DestroyAll();

    bool IsTracked(const Entity* entity) const;
    int TrackedCount() const { return int(_entities.size()); }

private:
    static constexpr float PARTICLE_Z = -5;

    ResourceManager* Resources() const;
    PoolManager* Pools() const;
    eng::GameObject* Pop(const std::string& templateName);
    void PushOrDestroy(eng::GameObject* object);
    /// Back to the pool it was popped from, even without an IPoolable component.
    void ReturnToPool(const std::string& templateName, eng::GameObject* object);
    void Track(Entity* entity);
    void Release(Entity* entity);

    ResourceManager* _resources;
    PoolManager* _pools;
    /// Handed-out views by instance id (ids are never reused in a run).
    std::map<int, eng::WeakRef<Entity>> _entities;
};
