/*
 * Hands out pooled objects and takes them back, with the map of tracked views deciding what may be
 * released. Pop needs both managers and a template and answers null otherwise. Release gives the
 * object to the pools and destroys it when they do not accept it.
 */
#include "frame/assets/ObjectManager.h"

#include <vector>

#include "frame/assets/PoolManager.h"
#include "frame/managers/Main.h"

void ObjectManager::Clear() {
    ContentManager::Clear();
    DestroyAll();
}

ResourceManager* ObjectManager::Resources() const {
    // Main is asked on each call, so a manager that starts later is still found.
    return _resources ? _resources : Main::Resource();
}

PoolManager* ObjectManager::Pools() const {
    return _pools ? _pools : Main::Pool();
}

eng::GameObject* ObjectManager::Pop(const std::string& templateName) {
    ResourceManager* resources = Resources();
    PoolManager* pools = Pools();
    if (!resources || !pools) return nullptr;
    auto templateAsset = resources->Get<const eng::PrefabAsset>(templateName);
    if (!templateAsset) return nullptr;
    return pools->Pop(templateAsset);
}

void ObjectManager::PushOrDestroy(eng::GameObject* object) {
    PoolManager* pools = Pools();
    if (!pools || !pools->Push(object)) eng::GameObject::Destroy(object);
}

void ObjectManager::ReturnToPool(const std::string& templateName, eng::GameObject* object) {
    PoolManager* pools = Pools();
    if (Pool* pool = pools ? pools->FindPool(templateName) : nullptr)
        pool->Push(object);
    else
        eng::GameObject::Destroy(object);
}

void ObjectManager::Track(Entity* entity) {
    _entities[entity->GetInstanceID()] = eng::WeakRef<Entity>(entity);
}

bool ObjectManager::IsTracked(const Entity* entity) const {
    return entity && _entities.count(entity->GetInstanceID()) > 0;
}

void ObjectManager::Release(Entity* entity) {
    if (!entity) return;
    auto it = _entities.find(entity->GetInstanceID());
    if (it == _entities.end()) return;
    // Untracked before the hook runs, so a second release from inside OnRelease finds nothing and
    // returns.
    _entities.erase(it);
    eng::GameObject* object = entity->GetGameObject();
    // An object already inactive or being destroyed is only untracked; it gets no hook and no
    // push.
    if (!object || object->IsBeingDestroyed() || !object->ActiveSelf()) return;
    entity->OnRelease();
    PushOrDestroy(object);
}

void ObjectManager::DestroyAll() {
    // A copy: releasing changes the map.
    auto tracked = _entities;
    for (const auto& [id, entity] : tracked) {
        // A view destroyed elsewhere leaves a dead reference, so its entry is dropped by id.
        if (Entity* live = entity.Get())
            Release(live);
        else
            _entities.erase(id);
    }
}
