#pragma once
/// The idle instances of one template, last released first out, parked inactive under the pool's own root.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class PoolManager;

/// Made by PoolManager; main thread only.
class Pool {
public:
    static constexpr const char* ROOT_PREFIX = "[Pool_Root] ";

    /// The pool's root is made under the manager's root when first needed.
    Pool(std::shared_ptr<const eng::PrefabAsset> templateAsset, PoolManager& manager);

    const std::shared_ptr<const eng::PrefabAsset>& Template() const { return _template; }
    /// "[Pool_Root] <template name>", made again when missing (never made, or gone with its scene).
    eng::GameObject* Root();
    /// The most recently released instance, else a new one; active, and still under the pool's root.
    eng::GameObject* Pop();
    /// Parks the object under the root (keeping its world placement), deactivates it and stacks it.
    void Push(eng::GameObject* object);
    /// Destroys every idle instance; handed-out ones and the root are left alone.
    void Clear();
    int IdleCount() const;

private:
    eng::GameObject* OnCreate();
    void OnRelease(eng::GameObject* object);

    std::shared_ptr<const eng::PrefabAsset> _template;
    std::vector<eng::WeakRef<eng::GameObject>> _pool;
    PoolManager* _rootParent;
    eng::WeakRef<eng::GameObject> _root;
};
