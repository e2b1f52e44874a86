/*
 * Routes objects to and from the pool of their template, with the template's key as the link. Pop
 * makes the pool on first demand, and Push reads the key that the pool stored in the object's
 * IPoolable when it made it. The pools park their objects below Root, which is made again when the
 * old one is gone.
 */
#include "frame/assets/PoolManager.h"

#include "engine/base/Log.h"
#include "frame/assets/IPoolable.h"

void PoolManager::Clear() {
    CoreManager::Clear();
    for (auto& [name, pool] : _pools)
        pool->Clear();
    // Instances still handed out are refused by Push from here on, until a Pop makes a pool of
    // their key again.
    _pools.clear();
}

eng::GameObject* PoolManager::Root() {
    if (eng::GameObject* root = _root.Get(); root && !root->IsBeingDestroyed()) return root;
    eng::GameObject* root = eng::GameObject::Create(ROOT_NAME);
    _root = root;
    return root;
}

eng::GameObject* PoolManager::Pop(const std::shared_ptr<const eng::PrefabAsset>& templateAsset) {
    if (!templateAsset) {
        eng::Log::Error("[PoolManager] Pop(): no template");
        return nullptr;
    }
    if (!_pools.count(templateAsset->key)) CreatePool(templateAsset);
    return _pools[templateAsset->key]->Pop();
}

void PoolManager::CreatePool(const std::shared_ptr<const eng::PrefabAsset>& templateAsset) {
    if (!templateAsset) return;
    _pools[templateAsset->key] = std::make_unique<Pool>(templateAsset, *this);
}

bool PoolManager::Push(eng::GameObject* object) {
    if (!object) return false;
    auto* poolable = object->GetComponent<IPoolable>();
    if (!poolable) return false;
    auto pool = _pools.find(poolable->PoolKey());
    if (pool == _pools.end()) return false;
    pool->second->Push(object);
    return true;
}

Pool* PoolManager::FindPool(std::string_view name) const {
    auto it = _pools.find(name);
    return it == _pools.end() ? nullptr : it->second.get();
}
