/*
 * Hands out instances of one template and takes them back for reuse. Pop draws from the back of
 * the stack that Push fills and falls through to OnCreate when no live idle instance is left. New
 * and returned objects both go under Root, which is looked up at each use because the pool holds
 * its root and its idle objects by weak reference.
 */
#include "frame/assets/Pool.h"

#include "engine/assets/Prefabs.h"
#include "frame/assets/IPoolable.h"
#include "frame/assets/PoolManager.h"

Pool::Pool(std::shared_ptr<const eng::PrefabAsset> templateAsset, PoolManager& manager)
    : _template(std::move(templateAsset)), _rootParent(&manager) {}

eng::GameObject* Pool::Root() {
    if (eng::GameObject* root = _root.Get(); root && !root->IsBeingDestroyed()) return root;
    eng::GameObject* root = eng::GameObject::Create(ROOT_PREFIX + _template->key, _rootParent->Root());
    _root = root;
    return root;
}

eng::GameObject* Pool::Pop() {
    eng::GameObject* object = nullptr;
    // Idle instances can be gone with the scene that held their root.
    while (!object && !_pool.empty()) {
        object = _pool.back().Get();
        _pool.pop_back();
        if (object && object->IsBeingDestroyed()) object = nullptr;
    }
    if (!object) object = OnCreate();
    if (object) object->SetActive(true);
    return object;
}

eng::GameObject* Pool::OnCreate() {
    eng::GameObject* object = eng::Prefabs::InstantiateEntry(_template->root, Root(), _template->key);
    if (!object) return nullptr;
    // PoolManager::Push finds the pool by this key, so an instance without IPoolable can be popped
    // but not returned through the manager.
    if (auto* poolable = object->GetComponent<IPoolable>()) poolable->SetPoolKey(_template->key);
    object->SetName(_template->key);
    return object;
}

void Pool::Push(eng::GameObject* object) {
    if (!object) return;
    OnRelease(object);
    _pool.emplace_back(object);
}

void Pool::OnRelease(eng::GameObject* object) {
    object->GetTransform().SetParent(&Root()->GetTransform(), true);
    object->SetActive(false);
}

void Pool::Clear() {
    for (const auto& idle : _pool)
        if (eng::GameObject* object = idle.Get()) eng::GameObject::Destroy(object);
    _pool.clear();
}

int Pool::IdleCount() const {
    // The result can be below the stack's size, since dead references stay there until Pop or
    // Clear removes them.
    int count = 0;
    for (const auto& idle : _pool)
        if (eng::GameObject* object = idle.Get(); object && !object->IsBeingDestroyed()) ++count;
    return count;
}
